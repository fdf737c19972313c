/*
 * Pumps the wxWidgets event loop by hand, so that a test sees the effects of queued events before
 * it goes on.
 */
#include "support/EventWaits.h"

#include <wx/app.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/window.h>

void Settle()
{
    for (int i = 0; i < 4; ++i)
    {
        wxYield();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

bool WaitUntilPainted(wxWindow* window)
{
    bool painted = false;
    auto onPaint = [&painted](wxPaintEvent& event) {
        painted = true;
        // Lets the window's own paint handler run as well.
        event.Skip();
    };
    window->Bind(wxEVT_PAINT, onPaint);
    window->Refresh();
    const wxLongLong deadline = wxGetLocalTimeMillis() + 10000;
    while (!painted && wxGetLocalTimeMillis() < deadline)
    {
        Settle();
        wxMilliSleep(10);
    }
    // Unbinding needs the same functor object that was bound, hence the named lambda.
    window->Unbind(wxEVT_PAINT, onPaint);
    return painted;
}
