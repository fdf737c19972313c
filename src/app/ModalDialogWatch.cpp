#include "app/ModalDialogWatch.h"

#include <wx/defs.h>

namespace {

// Made as the program loads, so that it is the first hook registered and
// the last asked: a hook asked before it may answer a dialog without showing
// it (the tests' hooks do), and this one is then not asked at all, instead of
// counting a dialog that never goes.
ModalDialogWatch s_watch;

} // namespace

ModalDialogWatch::ModalDialogWatch()
{
    Register();
}

bool ModalDialogWatch::AnyShown()
{
    return s_watch.m_shown > 0;
}

int ModalDialogWatch::Enter(wxDialog*)
{
    ++m_shown;
    return wxID_NONE;
}

void ModalDialogWatch::Exit(wxDialog*)
{
    --m_shown;
}
