#include "app/MainFrame.h"
#include "app/UserPrompts.h"
#include "canvas/ImageCanvas.h"
#include "document/ImageType.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

void MainFrame::SaveDocument()
{
    if (m_fileName.empty())
    {
        SaveDocumentAs();
        return;
    }
    if (!m_canvas->SaveImageFile(m_fileName, ImageTypeFromExtension(m_fileName)))
        wxMessageBox("Error saving image.", "Pixwell", wxOK | wxICON_ERROR, nullptr);
    UpdateTitle(true);
    UpdateCommandStates();
}

void MainFrame::SaveDocumentAs()
{
    const wxString title = wxString::Format("Save As: '%s'", m_fileName.empty() ? wxString("untitled") : m_fileName);
    wxString directory;
    wxString name;
    if (!m_fileName.empty())
    {
        directory = wxPathOnly(m_fileName);
        wxFileName::SplitPath(m_fileName, nullptr, &name, nullptr, wxPATH_NATIVE);
    }
    wxFileDialog dialog(this, title, directory, name, IMAGE_FILE_FILTER, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    wxString path;
    if (UserPrompts::Get().ChooseFile(dialog, path) != wxID_OK)
        return;
    if (path.empty())
    {
        wxMessageBox("No filename selected", "", wxOK | wxICON_ERROR, nullptr);
        return;
    }
    // A name typed without an extension gets the one of the file type chosen,
    // so that the format follows the user's choice.
    if (!wxFileName(path).HasExt())
        path += ExtensionOfFilter(dialog.GetFilterIndex());
    m_fileName = path;
    SaveDocument();
}
