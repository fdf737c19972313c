#pragma once

#include <wx/modalhook.h>

/// Knows whether a modal dialog is on the screen. The window system hands
/// the main window drops even then, and a file opened from one would run
/// inside the dialog's loop, in the middle of the command that showed it.
class ModalDialogWatch : public wxModalDialogHook
{
public:
    ModalDialogWatch();

    /// Whether a modal dialog is shown now.
    static bool AnyShown();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    int m_shown = 0;
};
