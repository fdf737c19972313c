// The whole path that opening a file takes in the program: the file's bytes
// go to a real file, which the program's reader then opens with the type its
// extension selects.
#include "InputFile.h"

#include "formats/xpm/XpmFileHandler.h"
#include "formats/ImageFile.h"

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string s_path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wxInitialize();
    wxLog::EnableLogging(false);
    wxImage::AddHandler(new wxBMPHandler);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new XpmFileHandler);
    s_path = ScratchPath("", FUZZ_EXTENSION);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!WriteInput(s_path, data, size))
        return 0;
    wxImage image;
    if (ImageFile::Read(image, wxString::FromUTF8(s_path), FUZZ_TYPE))
        ImageFile::HasPartialAlpha(image);
    std::remove(s_path.c_str());
    return 0;
}
