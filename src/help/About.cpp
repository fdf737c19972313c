/*
 * Shows a modal message box without a parent and returns once it is dismissed.
 */
#include "help/About.h"

#include <wx/msgdlg.h>

void ShowAboutBox()
{
    wxMessageBox(_("Pixwell 1.1\nSimple XPM image editor.\n\nPaint with both mouse buttons; press F1 for the keys.\n"),
                 _("About Pixwell"), wxOK | wxICON_INFORMATION, nullptr);
}
