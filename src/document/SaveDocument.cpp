// Save and Save As: MainFrame methods that write the image in the format its file name selects.
#include "app/MainFrame.h"
#include "prompts/UserPrompts.h"
#include "canvas/ImageCanvas.h"
#include "formats/ImageFile.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

void MainFrame::SaveDocument()
{
    if (m_fileName.empty())
    {
        SaveDocumentAs();
        return;
    }
    if (!m_canvas->SaveImageFile(m_fileName, ImageTypeFromExtension(m_fileName)))
        UserPrompts::ShowError(_("Error saving image."), "Pixwell");
    RefreshDocumentState();
}

void MainFrame::SaveDocumentAs()
{
    const wxString title = wxString::Format(_("Save As: '%s'"), m_fileName.empty() ? _("untitled") : m_fileName);
    wxString directory;
    wxString name;
    if (!m_fileName.empty())
    {
        directory = wxPathOnly(m_fileName);
        wxFileName::SplitPath(m_fileName, nullptr, &name, nullptr, wxPATH_NATIVE);
    }
    wxFileDialog dialog(this, title, directory, name, ImageFileFilter(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    wxString path;
    if (UserPrompts::Get().ChooseFile(dialog, path) != wxID_OK)
        return;
    if (path.empty())
    {
        UserPrompts::ShowError(_("No filename selected"), "");
        return;
    }
    // Taken exactly as the dialog gives it: its overwrite question was about
    // this name, so a name without an extension is saved as XPM under it.
    m_fileName = path;
    SaveDocument();
}
