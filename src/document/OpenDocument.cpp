#include "app/MainFrame.h"
#include "app/UserPrompts.h"
#include "canvas/ImageCanvas.h"
#include "document/ImageType.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

void MainFrame::OpenDocument(const wxString& path)
{
    m_fileName = path;
    if (m_canvas->LoadImageFile(path, ImageTypeFromExtension(path)))
    {
        AddRecentFile(path);
    }
    else
    {
        wxMessageBox("Error loading xpm image.", "Pixwell", wxOK | wxICON_ERROR, nullptr);
        m_fileName.clear();
    }
    m_canvas->Redraw();
    UpdateTitle(true);
    UpdateCommandStates();
}

void MainFrame::OpenFromDialog()
{
    if (!CloseDocument())
        return;
    wxFileDialog dialog(this, "Open File", "", "", IMAGE_FILE_FILTER, wxFD_OPEN);
    wxString path;
    if (UserPrompts::Get().ChooseFile(dialog, path) == wxID_OK)
        OpenDocument(path);
}
