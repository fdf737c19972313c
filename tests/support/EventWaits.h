#pragma once

class wxWindow;

/// Runs pending events, idle handlers and delayed deletions until the toolkit is quiet.
void Settle();

/// Waits, within bounds, until the window has been painted on the screen: the
/// window system maps windows in its own time, and hiding a window whose
/// mapping is still under way does not stick.
bool WaitUntilPainted(wxWindow* window);
