#include "app/EditorApp.h"

#include <glib.h>

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(EditorApp);

int main(int argc, char** argv)
{
    // GDK loads the GL libraries when it opens the display, though nothing
    // here draws with GL: half the memory and a third of the start-up. A
    // user's own setting is left as it is.
    setenv("GDK_GL", "disable", 0);
    // The desktop ties a window to its launcher by its app id on Wayland and
    // the name in its class on X11 (the toolkit sets the class itself): GTK
    // takes both from the program's name as it starts.
    g_set_prgname(EditorApp::APP_ID);
    return wxEntry(argc, argv);
}
