#include "canvas/formats/PngFile.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

struct Chunk
{
    std::string name;
    Bytes data;
};

void PutBigEndian(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

void PutChunk(Bytes& out, const Chunk& chunk)
{
    PutBigEndian(out, static_cast<std::uint32_t>(chunk.data.size()));
    Bytes typed(chunk.name.begin(), chunk.name.end());
    typed.insert(typed.end(), chunk.data.begin(), chunk.data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBigEndian(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

/// A PNG of one row per entry of rows (each the row's packed samples, filter
/// byte left out), with the chunks before and after the pixels given.
Bytes MakePng(int colourType, int depth, int width, const std::vector<Bytes>& rows, const std::vector<Chunk>& before,
              const std::vector<Chunk>& after = {})
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigEndian(header, width);
    PutBigEndian(header, static_cast<std::uint32_t>(rows.size()));
    header.insert(header.end(), {static_cast<unsigned char>(depth), static_cast<unsigned char>(colourType), 0, 0, 0});
    PutChunk(png, {"IHDR", header});
    for (const Chunk& chunk : before)
        PutChunk(png, chunk);
    Bytes raw;
    for (const Bytes& row : rows)
    {
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    PutChunk(png, {"IDAT", packed});
    for (const Chunk& chunk : after)
        PutChunk(png, chunk);
    PutChunk(png, {"IEND", {}});
    return png;
}

/// The chunks of a PNG file, in order, IHDR, IDAT and IEND left out.
std::vector<Chunk> ChunksOf(const Bytes& png)
{
    std::vector<Chunk> chunks;
    for (size_t at = 8; at + 12 <= png.size();)
    {
        const std::uint32_t length = png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        const std::string name(png.begin() + at + 4, png.begin() + at + 8);
        if (name != "IHDR" && name != "IDAT" && name != "IEND")
            chunks.push_back({name, Bytes(png.begin() + at + 8, png.begin() + at + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}

Bytes Saved(const wxImage& image, const FileRecord& record)
{
    Bytes out;
    EXPECT_TRUE(PngFile::Write(image, &record, [&out](const void* data, std::size_t size) {
        out.insert(out.end(), static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size);
        return true;
    }));
    return out;
}

Bytes Text(const char* text)
{
    return Bytes(text, text + std::strlen(text));
}

/// IHDR's colour type and bit depth.
std::pair<int, int> Form(const Bytes& png)
{
    return {png[25], png[24]};
}

} // namespace

// A palette file stays one: its entries in their order, a new colour appended,
// transparency through tRNS, the bit depth the file had while the palette fits it.
TEST(PngFileTest, APaletteFileKeepsItsPaletteAndDepth)
{
    const Bytes palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    const Bytes png = MakePng(3, 4, 4, {{0x32, 0x10}}, {{"PLTE", palette}, {"tRNS", {255, 0}}});
    wxImage image;
    FileRecord record;
    ASSERT_TRUE(PngFile::Read(png.data(), png.size(), image, record));
    ASSERT_EQ(image.GetSize(), wxSize(4, 1));
    EXPECT_EQ(image.GetRed(0, 0), 100);
    EXPECT_EQ(image.GetAlpha(2, 0), 0);

    const auto unchanged = ChunksOf(Saved(image, record));
    EXPECT_EQ(Form(Saved(image, record)), std::make_pair(3, 4));
    ASSERT_EQ(unchanged.size(), 2u);
    EXPECT_EQ(unchanged[0].name, "PLTE");
    EXPECT_EQ(unchanged[0].data, palette);
    EXPECT_EQ(unchanged[1].data, (Bytes{255, 0}));

    image.SetRGB(3, 0, 1, 2, 3);
    const Bytes painted = Saved(image, record);
    EXPECT_EQ(Form(painted), std::make_pair(3, 4));
    Bytes grown = palette;
    grown.insert(grown.end(), {1, 2, 3});
    EXPECT_EQ(ChunksOf(painted)[0].data, grown);
    wxImage again;
    FileRecord ignored;
    ASSERT_TRUE(PngFile::Read(painted.data(), painted.size(), again, ignored));
    EXPECT_EQ(again.GetBlue(3, 0), 3);
    EXPECT_EQ(again.GetAlpha(2, 0), 0);
}

// Past 256 colours the file can only be stored as truecolour.
TEST(PngFileTest, APaletteOutgrownFallsBackToTruecolour)
{
    const Bytes png = MakePng(3, 8, 2, {{0, 1}}, {{"PLTE", {1, 1, 1, 2, 2, 2}}});
    wxImage image;
    FileRecord record;
    ASSERT_TRUE(PngFile::Read(png.data(), png.size(), image, record));
    image.Rescale(300, 1);
    for (int x = 0; x < 300; ++x)
        image.SetRGB(x, 0, x % 256, x / 256, 7);
    EXPECT_EQ(Form(Saved(image, record)), std::make_pair(2, 8));
}

// Grey stays grey at its depth while every level is one it holds; the
// background colour follows the depth.
TEST(PngFileTest, GreyKeepsItsDepthWhileThePixelsAllowIt)
{
    const Bytes png = MakePng(0, 4, 4, {{0x0F, 0x5A}}, {{"bKGD", {0, 5}}});
    wxImage image;
    FileRecord record;
    ASSERT_TRUE(PngFile::Read(png.data(), png.size(), image, record));
    EXPECT_EQ(image.GetRed(1, 0), 255);
    EXPECT_EQ(image.GetRed(2, 0), 85);
    EXPECT_EQ(Form(Saved(image, record)), std::make_pair(0, 4));
    EXPECT_EQ(ChunksOf(Saved(image, record))[0].data, (Bytes{0, 5}));
    image.SetRGB(0, 0, 3, 3, 3);
    EXPECT_EQ(Form(Saved(image, record)), std::make_pair(0, 8));
    EXPECT_EQ(ChunksOf(Saved(image, record))[0].data, (Bytes{0, 85}));
    image.SetRGB(0, 0, 3, 4, 5);
    EXPECT_EQ(Form(Saved(image, record)), std::make_pair(2, 8));
}

// Colour space, physical size and text come back as they were, where they were;
// a chunk nobody knows goes by the format's copy rule; a background and the
// significant bits describe samples, so they go when the samples change form.
TEST(PngFileTest, ChunksComeBackByTheCopyRule)
{
    const std::vector<Chunk> before = {{"gAMA", {0, 1, 134, 160}},
                                       {"cHRM", Bytes(32, 7)},
                                       {"sBIT", {4}},
                                       {"pHYs", {0, 0, 11, 19, 0, 0, 11, 19, 1}},
                                       {"bKGD", {0, 5}},
                                       {"prVt", Text("safe to copy")},
                                       {"prVT", Text("not safe to copy")}};
    const std::vector<Chunk> after = {{"tEXt", Text("Author\0Ann")}, {"zTXt", Text("Note\0\0x")}};
    const Bytes png = MakePng(0, 8, 2, {{5, 200}}, before, after);
    wxImage image;
    FileRecord record;
    ASSERT_TRUE(PngFile::Read(png.data(), png.size(), image, record));
    std::vector<std::string> names;
    for (const Chunk& chunk : ChunksOf(Saved(image, record)))
        names.push_back(chunk.name);
    EXPECT_EQ(names, (std::vector<std::string>{"gAMA", "cHRM", "sBIT", "pHYs", "bKGD", "prVt", "tEXt", "zTXt"}));
    EXPECT_EQ(ChunksOf(Saved(image, record))[0].data, before[0].data);

    image.SetRGB(0, 0, 1, 2, 3);
    names.clear();
    for (const Chunk& chunk : ChunksOf(Saved(image, record)))
        names.push_back(chunk.name);
    EXPECT_EQ(names, (std::vector<std::string>{"gAMA", "cHRM", "pHYs", "prVt", "tEXt", "zTXt"}));
}

// Without a record, as for a new image, the file is plain RGB, with alpha only
// for transparent cells.
TEST(PngFileTest, AnImageFromNoFileIsTruecolour)
{
    wxImage image(2, 1);
    image.SetRGB(0, 0, 9, 9, 9);
    Bytes out;
    auto collect = [&out](const void* data, std::size_t size) {
        out.insert(out.end(), static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size);
        return true;
    };
    ASSERT_TRUE(PngFile::Write(image, nullptr, collect));
    EXPECT_EQ(Form(out), std::make_pair(2, 8));
    out.clear();
    image.SetRGB(1, 0, 255, 0, 255);
    ASSERT_TRUE(PngFile::Write(image, nullptr, collect));
    EXPECT_EQ(Form(out), std::make_pair(6, 8));
}

// A chunk past the cap is refused, never skipped: a file opened without it
// would lose it at the next save.
TEST(PngFileTest, AChunkPastTheCapIsRefusedNotSkipped)
{
    Chunk text{"tEXt", Bytes(PngFile::MAX_ANCILLARY_BYTES + 1, 'a')};
    const Bytes png = MakePng(2, 8, 1, {{1, 2, 3}}, {std::move(text)});
    wxImage image;
    FileRecord record;
    EXPECT_FALSE(PngFile::Read(png.data(), png.size(), image, record));
}

// An unknown critical chunk (upper-case first letter, whatever its copy bit)
// may change what the pixels mean: the file is refused, as the format asks of
// a decoder. An unknown ancillary chunk opens and is kept by its copy bit.
TEST(PngFileTest, AnUnknownCriticalChunkIsRefused)
{
    const struct
    {
        const char* name;
        bool opens;
        bool kept;
    } cases[] = {{"ABCD", false, false}, {"ABCd", false, false}, {"aBCD", true, false}, {"aBCd", true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Bytes png = MakePng(2, 8, 1, {{1, 2, 3}}, {{c.name, Text("xyz")}});
        wxImage image;
        FileRecord record;
        ASSERT_EQ(PngFile::Read(png.data(), png.size(), image, record), c.opens);
        if (c.opens)
        {
            EXPECT_EQ(ChunksOf(Saved(image, record)).size(), c.kept ? 1u : 0u);
        }
    }
}

// However many chunks a file has, each comes back in its place and order,
// none dropped past a count; each also counts against the cap with what
// holding it costs, so that countless empty chunks are refused as a large one is.
TEST(PngFileTest, ManySmallChunksAreAllKeptAndCountlessOnesRefused)
{
    std::vector<Chunk> before;
    std::vector<Chunk> after;
    for (int i = 0; i < 100001; ++i)
        (i % 3 == 0 ? after : before).push_back({"tEXt", Text(("note " + std::to_string(i)).c_str())});
    const Bytes png = MakePng(2, 8, 1, {{1, 2, 3}}, before, after);
    wxImage image;
    FileRecord record;
    ASSERT_TRUE(PngFile::Read(png.data(), png.size(), image, record));
    ASSERT_EQ(record.pngChunks.size(), before.size() + after.size());
    for (std::size_t i = 0; i < record.pngChunks.size(); ++i)
        ASSERT_EQ(record.pngChunks[i].location, i < before.size() ? PNG_HAVE_IHDR : PNG_AFTER_IDAT) << i;
    std::vector<Chunk> expected = before;
    expected.insert(expected.end(), after.begin(), after.end());
    const std::vector<Chunk> saved = ChunksOf(Saved(image, record));
    ASSERT_EQ(saved.size(), expected.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
        ASSERT_EQ(saved[i].data, expected[i].data) << i;

    const std::vector<Chunk> empty(PngFile::MAX_ANCILLARY_BYTES / PngFile::CHUNK_COST + 1, Chunk{"tEXt", {}});
    const Bytes countless = MakePng(2, 8, 1, {{1, 2, 3}}, empty);
    EXPECT_FALSE(PngFile::Read(countless.data(), countless.size(), image, record));
}
