#include "app/EditorApp.h"

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(EditorApp);

int main(int argc, char** argv)
{
    // GDK loads the GL libraries when it opens the display, though nothing
    // here draws with GL: half the memory and a third of the start-up. A
    // user's own setting is left as it is.
    setenv("GDK_GL", "disable", 0);
    return wxEntry(argc, argv);
}
