// The direct decoder of the common PNG forms must agree with libpng on every
// input: both refuse it, or both open it with the same pixels, the same
// alpha channel, and the same record (form, palette, colour key and chunks).
#include "formats/png/PngFile.h"
#include "support/SamePixels.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool SameRecords(const PngRecord& a, const PngRecord& b)
{
    if (a.colourType != b.colourType || a.bitDepth != b.bitDepth || a.interlaced != b.interlaced ||
        a.colourKey != b.colourKey || a.palette != b.palette || a.chunks.size() != b.chunks.size())
        return false;
    for (std::size_t i = 0; i < a.chunks.size(); ++i)
    {
        if (a.chunks[i].name != b.chunks[i].name || a.chunks[i].data != b.chunks[i].data ||
            a.chunks[i].location != b.chunks[i].location)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Sides are bounded before any decoder runs in the program; here too.
    if (size < 24 || (data[16] | data[17] | data[18] | data[20] | data[21] | data[22]) != 0)
        return 0;
    wxImage direct;
    PngRecord directRecord;
    wxImage reference;
    PngRecord referenceRecord;
    const bool opened = PngFile::Read(data, size, direct, directRecord);
    if (opened != PngFile::ReadWithLibpng(data, size, reference, referenceRecord))
        std::abort();
    if (opened && (!SamePixels(direct, reference, PixelMatch::Exact) || !SameRecords(directRecord, referenceRecord)))
        std::abort();
    return 0;
}
