// Opens an image file the way the program does and, given a second name,
// saves it the way the program does; for timing against other tools:
//   pixwell-convert IN [OUT]
#include "formats/ImageFile.h"
#include "formats/ImageFormats.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "usage: pixwell-convert IN [OUT]\n");
        return 2;
    }
    wxInitializer toolkit;
    if (!toolkit.IsOk())
        return 2;
    wxLog::EnableLogging(false);
    ImageFile::RegisterImageHandlers();
    wxImage image;
    FileRecord record;
    const wxString in = wxString::FromUTF8(argv[1]);
    if (!ImageFile::Read(image, in, ImageTypeFromExtension(in), &record))
    {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    if (argc == 3)
    {
        const wxString out = wxString::FromUTF8(argv[2]);
        if (!ImageFile::Write(image, out, ImageTypeFromExtension(out), &record))
        {
            std::fprintf(stderr, "cannot save %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
