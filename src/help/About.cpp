#include "app/MainFrame.h"

#include <wx/msgdlg.h>

void MainFrame::OnAbout(wxCommandEvent&)
{
    wxString message;
    message.Printf("Pixwell 1.1\nSimple XPM image editor.\n\nPaint with both mouse buttons; press F1 for the keys.\n");
    wxMessageBox(message, "About Pixwell", wxOK | wxICON_INFORMATION, nullptr);
}
