#include "formats/png/PngDeflate.h"
#include "formats/png/PngFile.h"
#include "formats/png/PngWriter.h"
#include "support/FileBytes.h"
#include "support/PngInMemory.h"
#include "support/ShellQuoted.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

/// How a test image's samples vary: smoothly, in an ordered dither of few
/// levels, or at random; each favours another filter and compressor.
enum class Content
{
    SMOOTH,
    DITHER,
    NOISE
};

struct Form
{
    int colourType;
    int depth;
    bool interlaced;
    Content content;
};

const int WIDTH = 256;

int SamplesOf(int colourType)
{
    return colourType == PNG_COLOR_TYPE_PALETTE ? 1 : ((colourType & 2) != 0 ? 3 : 1) + ((colourType & 4) != 0 ? 1 : 0);
}

/// Palette entries of the form's depth (all it can index, 16 at most), one of them transparent.
int EntriesOf(const Form& form)
{
    return form.colourType == PNG_COLOR_TYPE_PALETTE ? std::min(1 << form.depth, 16) : 0;
}

unsigned SampleAt(const Form& form, int x, int y, int s)
{
    const unsigned levels = EntriesOf(form) > 0 ? EntriesOf(form) : 1u << form.depth;
    static const int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    switch (form.content)
    {
    case Content::SMOOTH:
        return static_cast<unsigned>((x * 3 + y * 2 + s * 40) % 1024) * (levels - 1) / 1023;
    case Content::DITHER:
    {
        const unsigned gradient = static_cast<unsigned>((x + y + s * 30) % 256);
        const unsigned step = std::max(1u, levels / 4);
        return std::min(levels - 1, (gradient * 4 / 256 + (BAYER[y % 4][x % 4] < static_cast<int>(gradient % 64) / 4 ? 1 : 0)) * step);
    }
    case Content::NOISE:
    default:
        std::uint32_t hash = static_cast<std::uint32_t>(x * 73856093) ^ static_cast<std::uint32_t>(y * 19349663) ^
                             static_cast<std::uint32_t>(s * 83492791);
        hash = (hash ^ (hash >> 13)) * 0x5bd1e995u;
        return (hash ^ (hash >> 15)) % levels;
    }
}

/// Row y of samples as the form stores them.
Bytes RowOf(const Form& form, int y)
{
    const int samples = SamplesOf(form.colourType);
    Bytes row((static_cast<std::size_t>(WIDTH) * samples * form.depth + 7) / 8);
    for (int x = 0; x < WIDTH; ++x)
    {
        for (int s = 0; s < samples; ++s)
        {
            const unsigned value = SampleAt(form, x, y, s);
            const std::size_t index = static_cast<std::size_t>(x) * samples + s;
            if (form.depth == 16)
            {
                row[2 * index] = static_cast<unsigned char>(value >> 8);
                row[2 * index + 1] = static_cast<unsigned char>(value);
            }
            else
            {
                const std::size_t bit = index * form.depth;
                row[bit / 8] |= static_cast<unsigned char>(value << (8 - form.depth - bit % 8));
            }
        }
    }
    return row;
}

void Collect(png_structp png, png_bytep data, png_size_t length)
{
    Bytes& out = *static_cast<Bytes*>(png_get_io_ptr(png));
    out.insert(out.end(), data, data + length);
}

void NoFlush(png_structp)
{
}

bool EncodeRows(png_structp png, png_infop info, const Form& form, int height, Bytes* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, Collect, NoFlush);
    png_set_IHDR(png, info, WIDTH, static_cast<png_uint_32>(height), form.depth, form.colourType,
                 form.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (int i = 0; i < EntriesOf(form); ++i)
        palette.push_back({static_cast<png_byte>(i * 15), static_cast<png_byte>(255 - i * 9), static_cast<png_byte>(i * 5)});
    png_byte alphas[] = {255, 0, 128};
    if (!palette.empty())
    {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        png_set_tRNS(png, info, alphas, std::min(3, static_cast<int>(palette.size())), nullptr);
    }
    std::vector<Bytes> rows;
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; ++y)
        rows.push_back(RowOf(form, y));
    for (Bytes& row : rows)
        pointers.push_back(row.data());
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    return true;
}

/// The test image as libpng itself writes it.
Bytes Encoded(const Form& form, int height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    EXPECT_TRUE(EncodeRows(png, info, form, height, &out));
    png_destroy_write_struct(&png, &info);
    return out;
}

/// IHDR's width, height, depth, colour type and interlace method.
Bytes HeaderOf(const Bytes& png)
{
    return Bytes(png.begin() + 16, png.begin() + 29);
}

bool PngcheckAccepts(const Bytes& png)
{
    TempDir dir;
    WriteFile(dir.Path("saved.png"), png);
    return std::system(("pngcheck -q " + ShellQuoted(dir.Path("saved.png").utf8_string()) + " >/dev/null").c_str()) == 0;
}

} // namespace

// Every form comes back in its form, interlaced or not, with the very samples
// libpng decodes from the original, and pngcheck accepts it: one row, which
// is saved without trying methods; a band and one row, whose last band has one
// line; and a prime number of rows, which falls between band boundaries.
TEST(PngWriterTest, EveryFormSavesAsItWasAcrossBands)
{
    const Form forms[] = {
        {PNG_COLOR_TYPE_RGB, 8, false, Content::SMOOTH},        {PNG_COLOR_TYPE_RGB, 8, false, Content::DITHER},
        {PNG_COLOR_TYPE_RGB, 8, false, Content::NOISE},         {PNG_COLOR_TYPE_RGB_ALPHA, 8, false, Content::SMOOTH},
        {PNG_COLOR_TYPE_GRAY, 8, false, Content::DITHER},       {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, Content::SMOOTH},
        {PNG_COLOR_TYPE_PALETTE, 8, false, Content::DITHER},    {PNG_COLOR_TYPE_PALETTE, 4, false, Content::NOISE},
        {PNG_COLOR_TYPE_GRAY, 2, false, Content::DITHER},       {PNG_COLOR_TYPE_RGB, 16, false, Content::SMOOTH},
        {PNG_COLOR_TYPE_RGB_ALPHA, 16, false, Content::NOISE},  {PNG_COLOR_TYPE_RGB, 8, true, Content::SMOOTH},
        {PNG_COLOR_TYPE_RGB_ALPHA, 16, true, Content::DITHER},  {PNG_COLOR_TYPE_PALETTE, 2, true, Content::SMOOTH},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 16, true, Content::NOISE},
    };
    for (const Form& form : forms)
    {
        const std::size_t lineBytes = (static_cast<std::size_t>(WIDTH) * SamplesOf(form.colourType) * form.depth + 7) / 8 + 1;
        const int band = static_cast<int>((PngDeflate::BAND_BYTES + lineBytes - 1) / lineBytes);
        for (const int height : {1, band + 1, 1009})
        {
            SCOPED_TRACE("colour type " + std::to_string(form.colourType) + ", depth " + std::to_string(form.depth) +
                         (form.interlaced ? ", interlaced" : "") + ", content " +
                         std::to_string(static_cast<int>(form.content)) + ", height " + std::to_string(height));
            const Bytes original = Encoded(form, height);
            wxImage image;
            PngRecord record;
            ASSERT_TRUE(PngFile::Read(original.data(), original.size(), image, record));
            const Bytes saved = SavedPng(image, record);
            EXPECT_EQ(HeaderOf(saved), HeaderOf(original));
            EXPECT_TRUE(StoredRows(saved) == StoredRows(original));
            EXPECT_TRUE(PngcheckAccepts(saved));
        }
    }
}

// Each compressor joins its bands into one stream: zlib's run-length
// strategy by a sync flush after each band but the last; libdeflate's search
// by reopening each band's final block, which is a coded block for smooth
// lines and a stored one for noise, which nothing compresses. The seam forces
// the compressor and a band of three lines (of the first pass when
// interlaced), so that 3, 4, 7 and 1009 rows make one band, two and three
// with a last band of one line, and many.
TEST(PngWriterTest, EachCompressorJoinsItsBands)
{
    const Form forms[] = {
        {PNG_COLOR_TYPE_RGB, 8, false, Content::SMOOTH},       {PNG_COLOR_TYPE_RGB, 8, false, Content::NOISE},
        {PNG_COLOR_TYPE_RGB_ALPHA, 8, false, Content::DITHER}, {PNG_COLOR_TYPE_PALETTE, 4, false, Content::NOISE},
        {PNG_COLOR_TYPE_GRAY, 2, false, Content::SMOOTH},      {PNG_COLOR_TYPE_RGB_ALPHA, 16, true, Content::NOISE},
    };
    struct Tuned
    {
        explicit Tuned(const PngDeflate::Tuning& tuning) { PngDeflate::SetTuning(tuning); }
        ~Tuned() { PngDeflate::SetTuning({}); }
    };
    for (const PngDeflate::Compressor compressor : {PngDeflate::Compressor::RUNS, PngDeflate::Compressor::SEARCH})
    {
        for (const Form& form : forms)
        {
            const std::size_t lineBytes =
                (static_cast<std::size_t>(WIDTH) * SamplesOf(form.colourType) * form.depth + 7) / 8 + 1;
            const Tuned tuned({3 * lineBytes, compressor});
            for (const int height : {3, 4, 7, 1009})
            {
                SCOPED_TRACE("compressor " + std::to_string(static_cast<int>(compressor)) + ", colour type " +
                             std::to_string(form.colourType) + ", depth " + std::to_string(form.depth) +
                             ", content " + std::to_string(static_cast<int>(form.content)) + ", height " +
                             std::to_string(height));
                const Bytes original = Encoded(form, height);
                wxImage image;
                PngRecord record;
                ASSERT_TRUE(PngFile::Read(original.data(), original.size(), image, record));
                const Bytes saved = SavedPng(image, record);
                EXPECT_TRUE(StoredRows(saved) == StoredRows(original));
                EXPECT_TRUE(PngcheckAccepts(saved));
            }
        }
    }
}

// A write that fails, at whatever piece, fails the save, however many bands
// were compressed at the time.
TEST(PngWriterTest, AFailedWriteFailsTheSave)
{
    const Form form{PNG_COLOR_TYPE_RGB, 8, false, Content::NOISE};
    const Bytes original = Encoded(form, 2000);
    wxImage image;
    PngRecord record;
    ASSERT_TRUE(PngFile::Read(original.data(), original.size(), image, record));
    int writes = 0;
    ASSERT_TRUE(PngFile::Write(image, &record, [&writes](const void*, std::size_t) { return ++writes > 0; }));
    ASSERT_GT(writes, 2);
    for (const int failing : {0, writes / 2, writes - 1})
    {
        int calls = 0;
        EXPECT_FALSE(PngFile::Write(image, &record, [&calls, failing](const void*, std::size_t) { return calls++ != failing; }))
            << failing;
    }
}
