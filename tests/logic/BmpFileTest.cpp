#include "formats/ImageFile.h"
#include "formats/ImageFormats.h"
#include "formats/bmp/BmpHeader.h"
#include "support/BmpBuilder.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/init.h>

#include <vector>

namespace {

using Rgb = std::array<std::uint8_t, 3>;

/// A palette BMP of the given rows of indices.
Bytes PaletteBmp(int depth, const std::vector<Rgb>& table, const std::vector<std::vector<std::uint32_t>>& rows)
{
    std::vector<std::uint32_t> indices;
    for (const auto& row : rows)
        indices.insert(indices.end(), row.begin(), row.end());
    return BmpBuilder(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), depth)
        .Table(table)
        .Pixels(indices)
        .Bytes();
}

/// A 124-byte header whose colour space names an embedded profile, with its
/// endpoints and gammas given or left zero and a rendering intent.
BmpBuilder& WithProfileFields(BmpBuilder& bmp, bool calibrated, std::uint32_t profileAt, std::uint32_t profileSize)
{
    bmp.Field(70, 0x4D424544).Field(122, 4).Field(126, profileAt).Field(130, profileSize);
    for (std::size_t at = 74; calibrated && at < 122; ++at)
        bmp.Field(at, static_cast<std::uint32_t>(at), 1);
    return bmp;
}

/// A 32 × 32 RLE8 BMP of 1,418 bytes whose 124-byte header names an embedded
/// profile of 100 bytes at 2,000 bytes from the header's start, past the end
/// of the file; its endpoints and gammas given or left zero.
Bytes V5WithAMissingProfile(bool calibrated)
{
    std::vector<Rgb> table;
    for (int i = 0; i < 256; ++i)
        table.push_back({static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i)});
    // Each row three runs and its end; the last row ends the bitmap.
    Bytes runs;
    for (unsigned char y = 0; y < 32; ++y)
        runs.insert(runs.end(), {8, y, 8, static_cast<unsigned char>(y + 1), 16, static_cast<unsigned char>(y + 2), 0,
                                 static_cast<unsigned char>(y == 31 ? 1 : 0)});
    BmpBuilder bmp(32, 32, 8, 124);
    bmp.Compression(1).Table(table).Data(runs);
    return WithProfileFields(bmp, calibrated, 2000, 100).Bytes();
}

std::uint32_t Get(const Bytes& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

/// The bits a pixel and the colour table of a BMP file, as red, green, blue.
std::pair<int, std::vector<Rgb>> FormOf(const Bytes& bmp)
{
    BmpHeader header;
    EXPECT_TRUE(header.Read(bmp.data(), bmp.size()));
    std::vector<Rgb> table;
    for (std::size_t i = 0; header.bitCount <= 8 && i < header.tableEntries; ++i)
    {
        const unsigned char* entry = &bmp[header.tableAt + header.entrySize * i];
        table.push_back({entry[2], entry[1], entry[0]});
    }
    return {static_cast<int>(header.bitCount), table};
}

/// The toolkit with the program's image handlers, and a folder for the files.
class BmpFileTest : public testing::Test
{
protected:
    BmpFileTest() { ImageFile::RegisterImageHandlers(); }

    /// The bytes as a file of that name in the folder; its path.
    wxString Written(const Bytes& bmp, const char* name)
    {
        const wxString path = dir.Path(name);
        WriteFile(path, bmp);
        return path;
    }

    wxInitializer m_toolkit;
    TempDir dir;
};

} // namespace

// A palette BMP keeps its colour table in its order and its depth; a new colour
// is appended, and the depth grows only when the table outgrows it.
TEST_F(BmpFileTest, APaletteBmpKeepsItsTable)
{
    const std::vector<Rgb> table = {{200, 10, 10}, {0, 0, 0}, {7, 8, 9}};
    const struct
    {
        int depth;
        bool paintNew;
        int savedDepth;
        std::size_t savedEntries;
    } cases[] = {{1, false, 1, 2}, {1, true, 4, 3}, {4, false, 4, 3}, {4, true, 4, 4}, {8, true, 8, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.depth << (c.paintNew ? " painted" : ""));
        const auto used = c.depth == 1 ? std::vector<Rgb>(table.begin(), table.begin() + 2) : table;
        const Bytes bmp = PaletteBmp(c.depth, used, {{1, 0, 1}, {0, 1, 0}});
        const wxString path = Written(bmp, "in.bmp");
        wxImage image;
        FileRecord record;
        ASSERT_TRUE(ImageFile::Read(image, path, wxBITMAP_TYPE_BMP, &record));
        EXPECT_EQ(image.GetRed(1, 0), 200);
        if (c.paintNew)
            image.SetRGB(2, 1, 1, 2, 3);
        const wxString out = dir.Path("out.bmp");
        ASSERT_TRUE(ImageFile::Write(image, out, wxBITMAP_TYPE_BMP, &record));
        const auto [depth, saved] = FormOf(ReadFile(out));
        EXPECT_EQ(depth, c.savedDepth);
        ASSERT_EQ(saved.size(), c.savedEntries);
        EXPECT_TRUE(std::equal(used.begin(), used.end(), saved.begin())) << "the file's entries first, in order";
        wxImage again;
        ASSERT_TRUE(ImageFile::Read(again, out, wxBITMAP_TYPE_BMP));
        EXPECT_EQ(0, memcmp(again.GetData(), image.GetData(), 3 * 6));
    }
}

// Past 256 colours, or for an image from no file, a BMP is 24 bits a pixel.
TEST_F(BmpFileTest, OtherwiseABmpIsTruecolour)
{
    const wxString path = Written(PaletteBmp(8, {{1, 1, 1}}, {{0}}), "in.bmp");
    wxImage image;
    FileRecord record;
    ASSERT_TRUE(ImageFile::Read(image, path, wxBITMAP_TYPE_BMP, &record));
    image.Rescale(300, 1);
    for (int x = 0; x < 300; ++x)
        image.SetRGB(x, 0, x % 256, x / 256, 9);
    const wxString out = dir.Path("out.bmp");
    ASSERT_TRUE(ImageFile::Write(image, out, wxBITMAP_TYPE_BMP, &record));
    EXPECT_EQ(FormOf(ReadFile(out)).first, 24);
    ASSERT_TRUE(ImageFile::Write(image, out, wxBITMAP_TYPE_BMP));
    EXPECT_EQ(FormOf(ReadFile(out)).first, 24);
}

// A 124-byte header's colour space and the profile it embeds come back, and so
// does the resolution, also after an edit.
TEST_F(BmpFileTest, AColourSpaceProfileAndResolutionComeBack)
{
    const Bytes profile = {'p', 'r', 'o', 'f', 'i', 'l', 'e', '!'};
    BmpBuilder built(2, 1, 24, 124);
    built.Pixels({0x1E140A, 0x3C3228}).After(profile).Field(38, 3780).Field(42, 2835);
    const Bytes bmp = WithProfileFields(built, true, 124 + 8, static_cast<std::uint32_t>(profile.size())).Bytes();
    const wxString path = Written(bmp, "v5.bmp");

    wxImage image;
    FileRecord record;
    ASSERT_TRUE(ImageFile::Read(image, path, wxBITMAP_TYPE_BMP, &record));
    EXPECT_EQ(image.GetRed(0, 0), 30);
    const wxString out = dir.Path("out.bmp");
    ASSERT_TRUE(ImageFile::Write(image, out, wxBITMAP_TYPE_BMP, &record));
    EXPECT_EQ(ReadFile(out), bmp) << "an unchanged save is the file itself";

    image.SetRGB(1, 0, 1, 2, 3);
    ASSERT_TRUE(ImageFile::Write(image, out, wxBITMAP_TYPE_BMP, &record));
    const Bytes saved = ReadFile(out);
    ASSERT_EQ(saved.size(), bmp.size());
    EXPECT_TRUE(std::equal(bmp.begin() + 38, bmp.begin() + 46, saved.begin() + 38)) << "resolution";
    EXPECT_TRUE(std::equal(bmp.begin() + 70, bmp.begin() + 138, saved.begin() + 70)) << "colour space";
    EXPECT_TRUE(std::equal(profile.begin(), profile.end(), saved.end() - 8)) << "profile";
    wxImage again;
    ASSERT_TRUE(ImageFile::Read(again, out, wxBITMAP_TYPE_BMP));
    EXPECT_EQ(again.GetBlue(1, 0), 3);
}

// A profile the header names but the file does not hold is dropped with the
// fields that name it: saved twice, the file never takes pixel bytes for a
// profile. The colour space becomes calibrated when the header gives
// endpoints and gammas, sRGB otherwise.
TEST_F(BmpFileTest, AProfileTheFileDoesNotHoldIsDroppedWithItsFields)
{
    for (const bool calibrated : {false, true})
    {
        SCOPED_TRACE(calibrated ? "calibrated" : "no calibration");
        const Bytes bmp = V5WithAMissingProfile(calibrated);
        ASSERT_EQ(bmp.size(), 1418u);
        wxString path = Written(bmp, "v5.bmp");
        for (const char* name : {"once.bmp", "twice.bmp"})
        {
            SCOPED_TRACE(name);
            wxImage image;
            FileRecord record;
            ASSERT_TRUE(ImageFile::Read(image, path, wxBITMAP_TYPE_BMP, &record));
            EXPECT_EQ(image.GetRed(0, 0), 31 * 7);
            path = dir.Path(name);
            ASSERT_TRUE(ImageFile::Write(image, path, wxBITMAP_TYPE_BMP, &record));
            const Bytes saved = ReadFile(path);
            EXPECT_EQ(saved.size(), 14 + 124 + 256 * 4 + 32 * 32u) << "the pixels, and no profile after them";
            EXPECT_EQ(Get(saved, 70), calibrated ? 0u : 0x73524742u) << "colour space";
            EXPECT_TRUE(std::equal(bmp.begin() + 74, bmp.begin() + 126, saved.begin() + 74)) << "calibration and intent";
            EXPECT_EQ(Get(saved, 126), 0u) << "profile offset";
            EXPECT_EQ(Get(saved, 130), 0u) << "profile size";
        }
    }
}

namespace {

/// Red, green, blue and alpha of a decoded pixel; alpha 255 where the image has none.
using Rgba = std::array<int, 4>;

/// A BMP's bytes and what it decodes to: its pixels, top row first, and
/// whether it keeps an alpha channel; no pixels for a file that is refused.
struct DecodeCase
{
    const char* name;
    Bytes bmp;
    int width;
    std::vector<Rgba> pixels;
    bool alpha;
};

/// The pixel value with each channel shifted into its mask's place.
std::uint32_t Compose(const std::vector<std::uint32_t>& masks, const std::vector<std::uint32_t>& channels)
{
    std::uint32_t pixel = 0;
    for (std::size_t c = 0; c < masks.size(); ++c)
        pixel |= channels[c] << __builtin_ctz(masks[c]);
    return pixel;
}

/// A 2 × 3 BMP with pixel (x, y) = (40 x + 1, 50 y + 2, 60 + x + y), alpha 128
/// on the top row and 255 below where there is an alpha mask.
DecodeCase EveryRowAndChannel(const char* name, const std::vector<std::uint32_t>& masks, int bitCount,
                              std::uint32_t infoSize, bool topDown)
{
    const std::vector<std::uint32_t> plain = {0xFF0000, 0xFF00, 0xFF};
    std::vector<std::uint32_t> values;
    std::vector<Rgba> pixels;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
        {
            const Rgba pixel = {40 * x + 1, 50 * y + 2, 60 + x + y, masks.size() == 4 && y == 0 ? 128 : 255};
            values.push_back(Compose(masks.empty() ? plain : masks, {std::uint32_t(pixel[0]), std::uint32_t(pixel[1]),
                                                                    std::uint32_t(pixel[2]), std::uint32_t(pixel[3])}));
            pixels.push_back(pixel);
        }
    BmpBuilder bmp(2, 3, bitCount, infoSize);
    bmp.Pixels(values);
    if (!masks.empty())
        bmp.Compression(3).Masks(masks);
    if (topDown)
        bmp.TopDown();
    return {name, bmp.Bytes(), 2, pixels, masks.size() == 4};
}

const std::vector<std::uint32_t> MASKS_565 = {0xF800, 0x07E0, 0x001F};
// Six 5-6-5 pixels: the colours at full, a middle grey, white and black.
const std::vector<std::uint32_t> PIXELS_565 = {0xF800, 0x07E0, 0x001F, 0x8410, 0xFFFF, 0x0000};
// Fewer bits than 8 are repeated down to the last bit, so 16 of 31 is 132 and 32 of 63 is 130.
const std::vector<Rgba> DECODED_565 = {{255, 0, 0, 255},     {0, 255, 0, 255},     {0, 0, 255, 255},
                                       {132, 130, 132, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}};

std::vector<DecodeCase> DecodeCases()
{
    const std::vector<std::uint32_t> argb = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    const std::vector<std::uint32_t> rgba = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
    const std::vector<Rgb> fourColours = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    return {
        EveryRowAndChannel("24 bits, bottom-up", {}, 24, 40, false),
        EveryRowAndChannel("24 bits, top-down", {}, 24, 40, true),
        EveryRowAndChannel("ARGB in a 108-byte header, bottom-up", argb, 32, 108, false),
        EveryRowAndChannel("ARGB in a 108-byte header, top-down", argb, 32, 108, true),
        EveryRowAndChannel("RGBA in a 56-byte header, bottom-up", rgba, 32, 56, false),
        EveryRowAndChannel("RGBA in a 56-byte header, top-down", rgba, 32, 56, true),
        EveryRowAndChannel("32-bit fields after a 40-byte header", {0xFF0000, 0xFF00, 0xFF}, 32, 40, false),
        EveryRowAndChannel("32-bit fields after a 40-byte header, top-down", {0xFF00, 0xFF0000, 0xFF000000}, 32, 40,
                           true),
        EveryRowAndChannel("32-bit fields in a 52-byte header", {0xFF00, 0xFF0000, 0xFF000000}, 32, 52, false),
        // Plain 32 bits have no alpha: writers leave zero or junk in the fourth byte.
        {"32 bits plain, fourth byte junk", BmpBuilder(2, 1, 32).Pixels({0x7F102030, 0x00FF00FF}).Bytes(), 2,
         {{0x10, 0x20, 0x30, 255}, {255, 0, 255, 255}}, false},
        {"32-bit fields after a 40-byte header have no alpha",
         BmpBuilder(2, 1, 32).Compression(3).Masks({0xFF0000, 0xFF00, 0xFF}).Pixels({0x7F102030, 0x00FF00FF}).Bytes(), 2,
         {{0x10, 0x20, 0x30, 255}, {255, 0, 255, 255}}, false},
        {"alpha bit fields after a 40-byte header",
         BmpBuilder(2, 1, 32).Compression(6).Masks(argb).Pixels({0x80102030, 0xFFFF0000}).Bytes(), 2,
         {{0x10, 0x20, 0x30, 0x80}, {255, 0, 0, 255}}, true},
        {"565 after a 40-byte header", BmpBuilder(3, 2, 16).Compression(3).Masks(MASKS_565).Pixels(PIXELS_565).Bytes(),
         3, DECODED_565, false},
        {"565 with a colour table between the masks and the pixels",
         BmpBuilder(3, 2, 16).Compression(3).Masks(MASKS_565).Table(fourColours).Pixels(PIXELS_565).Bytes(), 3,
         DECODED_565, false},
        {"565 in a 52-byte header", BmpBuilder(3, 2, 16, 52).Compression(3).Masks(MASKS_565).Pixels(PIXELS_565).Bytes(),
         3, DECODED_565, false},
        {"16 bits plain are 5-5-5", BmpBuilder(2, 2, 16).Pixels({0x7C00, 0x03E0, 0x001F, 0x4210}).Bytes(), 2,
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {132, 132, 132, 255}}, false},
        {"4-4-4-4 with alpha in a 108-byte header",
         BmpBuilder(3, 1, 16, 108).Compression(3).Masks({0x0F00, 0x00F0, 0x000F, 0xF000}).Pixels({0x8F00, 0xF0F0, 0x3008})
             .Bytes(),
         3, {{255, 0, 0, 0x88}, {0, 255, 0, 255}, {0, 0, 0x88, 0x33}}, true},
        {"10-bit fields keep their highest 8 bits",
         BmpBuilder(1, 1, 32).Compression(3).Masks({0x3FF00000, 0x000FFC00, 0x000003FF})
             .Pixels({1023u << 20 | 512u << 10 | 511u})
             .Bytes(),
         1, {{255, 128, 127, 255}}, false},
        {"old OS/2 header, 1 bit", BmpBuilder(2, 1, 1, 12).Table({{200, 10, 10}, {7, 8, 9}}).Pixels({1, 0}).Bytes(), 2,
         {{7, 8, 9, 255}, {200, 10, 10, 255}}, false},
        {"4 bits, an entry past a short table is black",
         BmpBuilder(3, 1, 4).Table({{200, 10, 10}, {7, 8, 9}}).Pixels({1, 0, 9}).Bytes(), 3,
         {{7, 8, 9, 255}, {200, 10, 10, 255}, {0, 0, 0, 255}}, false},
        {"a mask whose bits are not together",
         BmpBuilder(3, 2, 16).Compression(3).Masks({0xF801, 0x07E0, 0x001E}).Pixels(PIXELS_565).Bytes(), 3, {}, false},
        {"bit fields of 8 bits", BmpBuilder(2, 1, 8).Compression(3).Masks(MASKS_565).Bytes(), 2, {}, false},
        {"pixels starting inside the masks",
         BmpBuilder(3, 2, 16).Compression(3).Masks(MASKS_565).Pixels(PIXELS_565).Field(10, 54).Bytes(), 3, {}, false},
        {"pixels starting inside the colour table",
         BmpBuilder(3, 2, 16).Compression(3).Masks(MASKS_565).Table(fourColours).Pixels(PIXELS_565).Field(10, 66 + 12)
             .Bytes(),
         3, {}, false},
    };
}

} // namespace

// Every layout of the pixels reads as other readers show it: rows in their
// order, each channel from wherever its mask puts it, at any width, with the
// masks and the colour table wherever the header puts them; and a file whose
// masks or pixels are out of place is refused.
TEST_F(BmpFileTest, EveryLayoutDecodesToItsPixels)
{
    for (const DecodeCase& c : DecodeCases())
    {
        SCOPED_TRACE(c.name);
        wxImage image;
        const bool read = ImageFile::Read(image, Written(c.bmp, "case.bmp"), wxBITMAP_TYPE_BMP);
        ASSERT_EQ(read, !c.pixels.empty());
        if (!read)
            continue;
        ASSERT_EQ(image.GetSize(), wxSize(c.width, static_cast<int>(c.pixels.size()) / c.width));
        EXPECT_EQ(image.HasAlpha(), c.alpha);
        for (std::size_t i = 0; i < c.pixels.size(); ++i)
        {
            const int x = static_cast<int>(i) % c.width, y = static_cast<int>(i) / c.width;
            const Rgba seen = {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y),
                               image.HasAlpha() ? image.GetAlpha(x, y) : 255};
            EXPECT_EQ(seen, c.pixels[i]) << x << "," << y;
        }
    }
}
