// Open: MainFrame methods that load an image from a path or from the file dialog.
#include "app/MainFrame.h"
#include "prompts/UserPrompts.h"
#include "canvas/ImageCanvas.h"
#include "formats/ImageFormats.h"

#include <wx/filedlg.h>

void MainFrame::OpenDocument(const wxString& path)
{
    m_fileName = path;
    if (m_canvas->LoadImageFile(path, ImageTypeFromExtension(path)))
    {
        AddRecentFile(path);
    }
    else
    {
        UserPrompts::ShowError("Error loading xpm image.", "Pixwell");
        m_fileName.clear();
    }
    m_canvas->Redraw();
    RefreshDocumentState();
}

void MainFrame::OpenFromDialog()
{
    if (!CloseDocument())
        return;
    wxFileDialog dialog(this, "Open File", "", "", ImageFileFilter(), wxFD_OPEN);
    wxString path;
    if (UserPrompts::Get().ChooseFile(dialog, path) == wxID_OK)
        OpenDocument(path);
}
