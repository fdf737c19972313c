// Any BMP the program opens must come back from its save with the same pixels
// and with what the save keeps of it: the colour table (as its first
// entries), the colour space, the profile and the resolution.
#include "InputFile.h"

#include "formats/ImageFile.h"
#include "support/SamePixels.h"

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string s_in;
std::string s_out;

bool KeptWhatItCould(const FileRecord& before, const FileRecord& after)
{
    return before.bmpHeaderTail.size() == after.bmpHeaderTail.size() && before.bmpProfile == after.bmpProfile &&
           std::equal(before.bmpPixelsPerMetre, before.bmpPixelsPerMetre + 2, after.bmpPixelsPerMetre) &&
           after.palette.size() >= before.palette.size() &&
           std::equal(before.palette.begin(), before.palette.end(), after.palette.begin());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wxInitialize();
    wxLog::EnableLogging(false);
    wxImage::AddHandler(new wxBMPHandler);
    s_in = ScratchPath("in-", ".bmp");
    s_out = ScratchPath("out-", ".bmp");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!WriteInput(s_in, data, size))
        return 0;
    wxImage image;
    FileRecord record;
    if (ImageFile::Read(image, wxString::FromUTF8(s_in), wxBITMAP_TYPE_BMP, &record))
    {
        wxImage again;
        FileRecord kept;
        if (!ImageFile::Write(image, wxString::FromUTF8(s_out), wxBITMAP_TYPE_BMP, &record) ||
            !ImageFile::Read(again, wxString::FromUTF8(s_out), wxBITMAP_TYPE_BMP, &kept) || !SamePixels(image, again, PixelMatch::Exact) ||
            !KeptWhatItCould(record, kept))
            std::abort();
    }
    std::remove(s_in.c_str());
    std::remove(s_out.c_str());
    return 0;
}
