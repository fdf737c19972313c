// The whole path that opening a file takes in the program: the file's bytes
// go to a real file, which the program's reader then opens with the type its
// extension selects.
#include "canvas/formats/XpmFileHandler.h"
#include "canvas/formats/ImageFile.h"

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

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
    s_path = "/dev/shm/pixwell-fuzz-" + std::to_string(getpid()) + FUZZ_EXTENSION;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FILE* file = std::fopen(s_path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    wxImage image;
    if (ImageFile::Read(image, wxString::FromUTF8(s_path), FUZZ_TYPE))
        ImageFile::HasPartialAlpha(image);
    std::remove(s_path.c_str());
    return 0;
}
