// Reads each image file named on the command line the way the program does
// and prints whether it opened; run under valgrind to prove the readers stay
// within their buffers on damaged files.
#include "formats/ImageFile.h"
#include "formats/ImageFormats.h"

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    wxLog::EnableLogging(false);
    if (!toolkit.IsOk())
        return 2;
    ImageFile::RegisterImageHandlers();
    for (int i = 1; i < argc; ++i)
    {
        wxImage image;
        const wxString path = wxString::FromUTF8(argv[i]);
        const bool opened = ImageFile::Read(image, path, ImageTypeFromExtension(path));
        std::printf("%s %s\n", opened ? "opened" : "refused", argv[i]);
    }
    std::fflush(stdout);
    // Straight out: the toolkit's own teardown is not what is being checked.
    _exit(0);
}
