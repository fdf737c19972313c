// Open: MainFrame methods that load an image from a path, the file dialog or a drop.
#include "app/DroppedFiles.h"
#include "app/MainFrame.h"
#include "prompts/UserPrompts.h"
#include "canvas/ImageCanvas.h"
#include "formats/ImageFile.h"

#include <wx/filedlg.h>

void MainFrame::OpenDocument(const wxString& path)
{
    // Set before the load and cleared if it fails, so a failed open leaves no file name behind,
    // not even the previous one.
    m_fileName = path;
    if (m_canvas->LoadImageFile(path, ImageTypeFromExtension(path)))
    {
        AddRecentFile(path);
    }
    else
    {
        UserPrompts::ShowError(_("Error loading xpm image."), "Pixwell");
        m_fileName.clear();
    }
    m_canvas->Redraw();
    RefreshDocumentState();
}

void MainFrame::OpenFromDialog()
{
    // The unsaved-changes question comes before the file dialog; cancelling the dialog then leaves
    // the blank image from CloseDocument.
    if (!CloseDocument())
        return;
    wxFileDialog dialog(this, _("Open File"), "", "", ImageFileFilter(), wxFD_OPEN);
    wxString path;
    if (UserPrompts::Get().ChooseFile(dialog, path) == wxID_OK)
        OpenDocument(path);
}

void MainFrame::ReplaceDocument(const wxString& path)
{
    if (!CloseDocument())
        return;
    if (!path.empty())
        OpenDocument(path);
}

void MainFrame::OpenDroppedFiles(const wxArrayString& names)
{
    // Tested before ReplaceDocument, which would close the current document even for an empty
    // path.
    const wxString path = DroppedFileToOpen(names);
    if (!path.empty())
        ReplaceDocument(path);
}
