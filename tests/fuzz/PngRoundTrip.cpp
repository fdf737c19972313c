// Any PNG libpng takes must come back from what the writer makes of it with
// the same pixels as the editor sees them (without an alpha channel the
// transparent colour is transparent; a fully transparent pixel may change
// colour) and with the chunks it kept, unchanged and in their order; and what
// the writer made must come back byte for byte, 16-bit samples, colour key
// and all. The input's size picks a band of a few hundred bytes to a few
// kilobytes and the compressor, so that small images are cut into several
// bands and every band join is taken.
#include "formats/png/PngDeflate.h"
#include "formats/png/PngFile.h"
#include "formats/png/PngWriter.h"
#include "support/SamePixels.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<unsigned char> Written(const wxImage& image, const PngRecord& record)
{
    std::vector<unsigned char> out;
    const bool written = PngFile::Write(image, &record, [&out](const void* data, std::size_t size) {
        out.insert(out.end(), static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size);
        return true;
    });
    if (!written)
        std::abort();
    return out;
}

bool SameChunks(const PngRecord& a, const PngRecord& b)
{
    if (a.chunks.size() != b.chunks.size())
        return false;
    for (std::size_t i = 0; i < a.chunks.size(); ++i)
    {
        if (a.chunks[i].name != b.chunks[i].name || a.chunks[i].data != b.chunks[i].data)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const PngDeflate::Compressor compressors[] = {PngDeflate::Compressor::CHOSEN, PngDeflate::Compressor::RUNS,
                                                  PngDeflate::Compressor::SEARCH};
    PngDeflate::SetTuning({std::size_t(256) << (size / 3 % 5), compressors[size % 3]});
    wxImage first;
    PngRecord record;
    // Sides are bounded before any decoder runs in the program; here too.
    if (size < 24 || (data[16] | data[17] | data[18] | data[20] | data[21] | data[22]) != 0 || !PngFile::Read(data, size, first, record))
        return 0;
    const std::vector<unsigned char> once = Written(first, record);
    wxImage second;
    PngRecord secondRecord;
    if (!PngFile::Read(once.data(), once.size(), second, secondRecord) || !SamePixels(first, second, PixelMatch::AsSeen))
        std::abort();
    const std::vector<unsigned char> twice = Written(second, secondRecord);
    if (twice != once)
        std::abort();
    wxImage third;
    PngRecord thirdRecord;
    if (!PngFile::Read(twice.data(), twice.size(), third, thirdRecord) || !SamePixels(second, third, PixelMatch::AsSeen) ||
        !SameChunks(secondRecord, thirdRecord))
        std::abort();
    return 0;
}
