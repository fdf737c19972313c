#include "canvas/formats/ImageFile.h"
#include "canvas/formats/ImageFormats.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/init.h>

#include <vector>

namespace {

void Put(Bytes& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

/// A palette BMP, bottom row first, of the given rows of indices.
Bytes PaletteBmp(int depth, const std::vector<std::array<unsigned char, 3>>& table,
                 const std::vector<std::vector<int>>& rows)
{
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * depth + 31) / 32 * 4;
    const std::size_t pixelsAt = 54 + 4 * table.size();
    Bytes bmp(pixelsAt + rowBytes * height, 0);
    bmp[0] = 'B', bmp[1] = 'M';
    Put(bmp, 2, static_cast<std::uint32_t>(bmp.size()), 4);
    Put(bmp, 10, static_cast<std::uint32_t>(pixelsAt), 4);
    Put(bmp, 14, 40, 4);
    Put(bmp, 18, width, 4);
    Put(bmp, 22, height, 4);
    Put(bmp, 26, 1, 2);
    Put(bmp, 28, depth, 2);
    Put(bmp, 46, static_cast<std::uint32_t>(table.size()), 4);
    for (std::size_t i = 0; i < table.size(); ++i)
        for (int c = 0; c < 3; ++c)
            bmp[54 + 4 * i + c] = table[i][2 - c];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bmp[pixelsAt + rowBytes * (height - 1 - y) + x * depth / 8] |=
                static_cast<unsigned char>(rows[y][x] << (8 - depth - x * depth % 8));
    return bmp;
}

std::uint32_t Get(const Bytes& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

/// A 32 × 32 RLE8 BMP of 1,418 bytes whose 124-byte header names an embedded
/// profile of 100 bytes at 2,000 bytes from the header's start, past the end
/// of the file; its endpoints and gammas given or left zero.
Bytes V5WithAMissingProfile(bool calibrated)
{
    Bytes bmp(14 + 124 + 256 * 4, 0);
    bmp[0] = 'B', bmp[1] = 'M';
    Put(bmp, 10, static_cast<std::uint32_t>(bmp.size()), 4);
    Put(bmp, 14, 124, 4);
    Put(bmp, 18, 32, 4);
    Put(bmp, 22, 32, 4);
    Put(bmp, 26, 1, 2);
    Put(bmp, 28, 8, 2);
    Put(bmp, 30, 1, 4);
    Put(bmp, 46, 256, 4);
    Put(bmp, 70, 0x4D424544, 4);
    for (std::size_t at = 74; calibrated && at < 122; ++at)
        bmp[at] = static_cast<unsigned char>(at);
    Put(bmp, 122, 4, 4);
    Put(bmp, 126, 2000, 4);
    Put(bmp, 130, 100, 4);
    for (int i = 0; i < 256; ++i)
        Put(bmp, 138 + 4 * i, static_cast<std::uint32_t>(i | (255 - i) << 8 | (i * 7 & 255) << 16), 4);
    // Each row three runs and its end; the last row ends the bitmap.
    for (unsigned char y = 0; y < 32; ++y)
        bmp.insert(bmp.end(), {8, y, 8, static_cast<unsigned char>(y + 1), 16, static_cast<unsigned char>(y + 2), 0,
                               static_cast<unsigned char>(y == 31 ? 1 : 0)});
    Put(bmp, 2, static_cast<std::uint32_t>(bmp.size()), 4);
    return bmp;
}

/// The bits a pixel and the colour table of a BMP file, as red, green, blue.
std::pair<int, std::vector<std::array<unsigned char, 3>>> FormOf(const Bytes& bmp)
{
    std::vector<std::array<unsigned char, 3>> table;
    const int depth = bmp[28];
    const std::uint32_t used = bmp[46] | bmp[47] << 8;
    for (std::uint32_t i = 0; depth <= 8 && i < used; ++i)
        table.push_back({bmp[54 + 4 * i + 2], bmp[54 + 4 * i + 1], bmp[54 + 4 * i]});
    return {depth, table};
}

/// The toolkit with the program's image handlers, and a folder for the files.
class BmpFileTest : public testing::Test
{
protected:
    BmpFileTest() { ImageFormats::RegisterImageHandlers(); }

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
    const std::vector<std::array<unsigned char, 3>> table = {{200, 10, 10}, {0, 0, 0}, {7, 8, 9}};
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
        const auto used = c.depth == 1 ? std::vector<std::array<unsigned char, 3>>(table.begin(), table.begin() + 2) : table;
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
    Bytes bmp(14 + 124, 0);
    bmp[0] = 'B', bmp[1] = 'M';
    Put(bmp, 10, 14 + 124, 4);
    Put(bmp, 14, 124, 4);
    Put(bmp, 18, 2, 4);
    Put(bmp, 22, 1, 4);
    Put(bmp, 26, 1, 2);
    Put(bmp, 28, 24, 2);
    Put(bmp, 34, 8, 4);
    Put(bmp, 38, 3780, 4);
    Put(bmp, 42, 2835, 4);
    Put(bmp, 70, 0x4D424544, 4);
    for (std::size_t at = 74; at < 122; ++at)
        bmp[at] = static_cast<unsigned char>(at);
    Put(bmp, 122, 4, 4);
    Put(bmp, 126, 124 + 8, 4);
    Put(bmp, 130, static_cast<std::uint32_t>(profile.size()), 4);
    bmp.insert(bmp.end(), {10, 20, 30, 40, 50, 60, 0, 0});
    bmp.insert(bmp.end(), profile.begin(), profile.end());
    Put(bmp, 2, static_cast<std::uint32_t>(bmp.size()), 4);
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
