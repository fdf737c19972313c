// Any BMP the program opens must come back from its save with the same pixels
// and with what the save keeps of it: the colour table (as its first
// entries), the colour space, the profile and the resolution.
#include "InputFile.h"

#include "formats/bmp/BmpLayout.h"
#include "formats/ImageFile.h"
#include "support/SamePixels.h"

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string s_in;
std::string s_out;

std::uint32_t ColourSpace(const std::vector<unsigned char>& headerTail)
{
    using namespace BmpLayout;
    return LittleEndian(&headerTail[COLOUR_SPACE - INFO_HEADER_END], 4);
}

// A header with a colour space (108 bytes or more) comes back as long, with
// the colour space, its endpoints and gammas as they were. A file without one
// has none written, but for an image with an alpha channel: the writer gives
// that the 108-byte header, whose alpha mask every reader knows, and sRGB.
bool KeptColourSpace(const BmpRecord& before, const BmpRecord& after, const wxImage& image)
{
    using namespace BmpLayout;
    const std::vector<unsigned char>& was = before.headerTail;
    const std::vector<unsigned char>& is = after.headerTail;
    if (was.empty())
        return image.HasAlpha() ? is.size() == V4_HEADER_SIZE - INFO_HEADER_SIZE && ColourSpace(is) == LCS_SRGB
                                : is.empty();
    const std::ptrdiff_t from = COLOUR_SPACE - INFO_HEADER_END;
    const std::ptrdiff_t to = CALIBRATION_END - INFO_HEADER_END;
    return is.size() == was.size() && std::equal(was.begin() + from, was.begin() + to, is.begin() + from);
}

bool KeptWhatItCould(const BmpRecord& before, const BmpRecord& after, const wxImage& image)
{
    return KeptColourSpace(before, after, image) && before.profile == after.profile &&
           std::equal(before.pixelsPerMetre, before.pixelsPerMetre + 2, after.pixelsPerMetre) &&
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
            !KeptWhatItCould(record.bmp, kept.bmp, image))
            std::abort();
    }
    std::remove(s_in.c_str());
    std::remove(s_out.c_str());
    return 0;
}
