// New and Resize: MainFrame methods that ask for a size and make or resize the image.
#include "app/MainFrame.h"
#include "canvas/ImageCanvas.h"
#include "prompts/UserPrompts.h"
#include "document/ImageSize.h"

#include <wx/textdlg.h>

wxSize MainFrame::AskImageSize(int width, int height)
{
    const wxString text = wxGetTextFromUser(_("Enter the size for the image (width x height):"), "Pixwell",
                                            wxString::Format("%dx%d", width, height), nullptr, -1, -1, true);
    // Cancelling the prompt and clearing its text both end here, with the same result as a size
    // that cannot be used.
    if (text.empty())
        return wxSize(-1, -1);
    return ParseImageSize(text);
}

void MainFrame::NewDocument()
{
    // Once this succeeds the old document is gone, so cancelling the size prompt below still leads
    // to a blank image of the default size.
    if (!CloseDocument())
        return;
    m_fileName.clear();
    const wxSize size = AskImageSize(BLANK_IMAGE_SIZE.GetWidth(), BLANK_IMAGE_SIZE.GetHeight());
    // ParseImageSize gives two sides in range or -1 for both, so testing the sign is enough.
    if (size.GetWidth() >= 0 && size.GetHeight() >= 0)
    {
        ShowBlankImage(size);
    }
    else
    {
        UserPrompts::ShowError(_("Invalid size entered.  Using default size."), "Pixwell");
        ShowBlankImage(BLANK_IMAGE_SIZE);
    }
}

void MainFrame::ResizeDocument()
{
    const wxImage& image = m_canvas->GetImage();
    const bool valid = image.IsOk();
    m_canvas->ResizeImage(AskImageSize(valid ? image.GetWidth() : 0, valid ? image.GetHeight() : 0));
}
