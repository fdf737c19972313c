#include "formats/png/PngFile.h"
#include "support/PngChunks.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const int SIDE = 40;

int PixelBytesOf(int colourType)
{
    return colourType == 6 ? 4 : colourType == 2 ? 3 : 1;
}

/// Lines of every filter type in turn, with samples that make each filter
/// predict differently, palette indices past an 8-entry palette included
/// (the lines of type None keep their runs of one index).
Bytes Lines(int colourType, int height)
{
    const int length = SIDE * PixelBytesOf(colourType);
    Bytes raw;
    for (int y = 0; y < height; ++y)
    {
        raw.push_back(static_cast<unsigned char>(y % 5));
        for (int x = 0; x < length; ++x)
        {
            // Palette indices: a group of sixteen mixed, then runs of one.
            const int index = x < 16 ? (x * 7 + y * 3) % 11 : (x / 16 + y) % 11;
            raw.push_back(static_cast<unsigned char>(colourType == 3 ? index : x * 37 + y * 101 + (x * y) % 13));
        }
    }
    return raw;
}

Bytes Deflated(const Bytes& raw, int windowBits = 15)
{
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&z, static_cast<uLong>(raw.size())));
    z.next_in = const_cast<unsigned char*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

/// How the test file is made, each part open to damage.
struct Parts
{
    int colourType = 2;
    Bytes stream;
    /// Where the image data is cut into chunks, and a chunk put between two of them.
    std::vector<std::size_t> cuts;
    bool textBetween = false;
    bool badDataCrc = false;
    bool key = false;
};

Bytes FileOf(const Parts& parts)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigEndian(header, SIDE);
    PutBigEndian(header, SIDE);
    header.insert(header.end(), {8, static_cast<unsigned char>(parts.colourType), 0, 0, 0});
    PutChunk(png, "IHDR", header);
    if (parts.colourType == 3)
    {
        Bytes palette;
        for (int i = 0; i < 8; ++i)
            palette.insert(palette.end(), {static_cast<unsigned char>(i * 30), static_cast<unsigned char>(200 - i * 20), 7});
        PutChunk(png, "PLTE", palette);
        PutChunk(png, "tRNS", {0, 128, 255});
    }
    if (parts.key)
        PutChunk(png, "tRNS", {0, 37, 0, 138, 0, 239});
    std::vector<std::size_t> cuts = parts.cuts;
    cuts.push_back(parts.stream.size());
    std::size_t from = 0;
    for (const std::size_t cut : cuts)
    {
        PutChunk(png, "IDAT", Bytes(parts.stream.begin() + static_cast<std::ptrdiff_t>(from), parts.stream.begin() + static_cast<std::ptrdiff_t>(cut)));
        if (parts.badDataCrc)
            png.back() ^= 1;
        if (parts.textBetween && cut != parts.stream.size())
            PutChunk(png, "tEXt", {'a', 0, 'b'});
        from = cut;
    }
    PutChunk(png, "tEXt", {'e', 0, 'f'});
    PutChunk(png, "IEND", {});
    return png;
}

} // namespace

// Every file keeps libpng's outcome, whichever decoder takes it: the direct
// one takes only files whose image data is exactly right, and hands any
// other to libpng whole. A damaged checksum of the data or of the stream, a
// stream short of the lines, one with more lines or bytes after its end, a
// window declared or made too small for the stream's references (which
// libpng's zlib enforces), data interrupted by another chunk and an unknown filter type:
// each opens, or is refused, as libpng alone does it, with the same pixels.
TEST(PngDirectTest, EveryFileKeepsLibpngsOutcome)
{
    const struct
    {
        const char* damage;
        std::function<void(Parts&)> apply;
    } cases[] = {
        {"none", [](Parts&) {}},
        {"data in three chunks", [](Parts& p) { p.cuts = {1, p.stream.size() / 2}; }},
        {"a colour key", [](Parts& p) { p.key = p.colourType == 2; }},
        {"a data checksum", [](Parts& p) { p.badDataCrc = true; }},
        {"the stream's checksum", [](Parts& p) { p.stream.back() ^= 0x40; }},
        {"a short stream", [](Parts& p) { p.stream.resize(p.stream.size() - 9); }},
        {"a line too many", [](Parts& p) { p.stream = Deflated(Lines(p.colourType, SIDE + 1)); }},
        {"bytes after the stream", [](Parts& p) { p.stream.insert(p.stream.end(), {1, 2, 3}); }},
        {"a window of 512 bytes", [](Parts& p) { p.stream = Deflated(Lines(p.colourType, SIDE), 9); }},
        {"a window declared smaller than the stream's",
         [](Parts& p) {
             p.stream[0] = 0x18;
             p.stream[1] = static_cast<unsigned char>((p.stream[1] & 0xE0) + 31 - (0x18 * 256 + (p.stream[1] & 0xE0)) % 31);
         }},
        {"a chunk inside the data", [](Parts& p) { p.cuts = {p.stream.size() / 2}; p.textBetween = true; }},
        {"filter type 5", [](Parts& p) {
             Bytes raw = Lines(p.colourType, SIDE);
             raw[(SIDE * PixelBytesOf(p.colourType) + 1) * 7] = 5;
             p.stream = Deflated(raw);
         }},
    };
    for (const int colourType : {2, 6, 3})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.damage) + ", colour type " + std::to_string(colourType));
            Parts parts;
            parts.colourType = colourType;
            parts.stream = Deflated(Lines(colourType, SIDE));
            c.apply(parts);
            const Bytes png = FileOf(parts);
            wxImage image;
            PngRecord record;
            wxImage reference;
            PngRecord referenceRecord;
            const bool opened = PngFile::Read(png.data(), png.size(), image, record);
            ASSERT_EQ(opened, PngFile::ReadWithLibpng(png.data(), png.size(), reference, referenceRecord));
            if (!opened)
                continue;
            ASSERT_EQ(image.HasAlpha(), reference.HasAlpha());
            EXPECT_EQ(0, std::memcmp(image.GetData(), reference.GetData(), 3 * SIDE * SIDE));
            if (image.HasAlpha())
            {
                EXPECT_EQ(0, std::memcmp(image.GetAlpha(), reference.GetAlpha(), SIDE * SIDE));
            }
            EXPECT_EQ(record.palette, referenceRecord.palette);
            EXPECT_EQ(record.colourKey, referenceRecord.colourKey);
            ASSERT_EQ(record.chunks.size(), referenceRecord.chunks.size());
            for (std::size_t i = 0; i < record.chunks.size(); ++i)
                EXPECT_EQ(record.chunks[i].location, referenceRecord.chunks[i].location);
        }
    }
}
