#include "image/EditedImage.h"
#include "formats/png/PngFile.h"
#include "formats/png/PngWriter.h"
#include "support/PngChunks.h"
#include "support/PngInMemory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Chunk
{
    std::string name;
    Bytes data;
};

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
    PutChunk(png, "IHDR", header);
    for (const Chunk& chunk : before)
        PutChunk(png, chunk.name, chunk.data);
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
    PutChunk(png, "IDAT", packed);
    for (const Chunk& chunk : after)
        PutChunk(png, chunk.name, chunk.data);
    PutChunk(png, "IEND", {});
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

Bytes Text(const char* text)
{
    return Bytes(text, text + std::strlen(text));
}

/// IHDR's colour type and bit depth.
std::pair<int, int> Form(const Bytes& png)
{
    return {png[25], png[24]};
}

/// The data of the file's chunk of that name; empty when it has none.
Bytes ChunkData(const Bytes& png, const std::string& name)
{
    const std::vector<Chunk> chunks = ChunksOf(png);
    const auto found = std::find_if(chunks.begin(), chunks.end(), [&name](const Chunk& c) { return c.name == name; });
    return found == chunks.end() ? Bytes() : found->data;
}

Bytes Row16(std::initializer_list<std::uint16_t> samples)
{
    Bytes row;
    for (const std::uint16_t sample : samples)
        row.insert(row.end(), {static_cast<unsigned char>(sample >> 8), static_cast<unsigned char>(sample)});
    return row;
}

/// Row y of a 3-pixel-wide 16-bit image of the colour type, every sample's
/// low byte unlike its high one. With alpha, pixel 0 is opaque to 8 bits but
/// not to 16 (or fully), pixel 1 partly transparent, pixel 2 transparent.
Bytes SixteenBitRow(int colourType, int y)
{
    const int colours = (colourType & 2) != 0 ? 3 : 1;
    const std::uint16_t alphas[2][3] = {{0xFF3C, 0x8000, 0x0000}, {0xFFFF, 0x0102, 0x4000}};
    Bytes row;
    for (int x = 0; x < 3; ++x)
    {
        for (int c = 0; c < colours; ++c)
        {
            const Bytes sample = Row16({static_cast<std::uint16_t>(0x1234 * (x + 1) + 0x0F0E * c + 0x3C3B * y)});
            row.insert(row.end(), sample.begin(), sample.end());
        }
        if ((colourType & 4) != 0)
        {
            const Bytes alpha = Row16({alphas[y][x]});
            row.insert(row.end(), alpha.begin(), alpha.end());
        }
    }
    return row;
}

/// A file's image as the editor holds it, saved and read back as bytes.
class EditedPng
{
public:
    explicit EditedPng(const Bytes& png)
    {
        WriteFile(m_dir.Path("in.png"), png);
        EXPECT_TRUE(m_edited.Load(m_dir.Path("in.png"), wxBITMAP_TYPE_PNG));
    }

    EditedImage& Edited() { return m_edited; }

    Bytes Saved()
    {
        EXPECT_TRUE(m_edited.Save(m_dir.Path("out.png"), wxBITMAP_TYPE_PNG));
        return ReadFile(m_dir.Path("out.png"));
    }

private:
    TempDir m_dir;
    EditedImage m_edited;
};

} // namespace

// A palette file stays one: its entries in their order, a new colour appended,
// transparency through tRNS, the bit depth the file had while the palette fits it.
TEST(PngFileTest, APaletteFileKeepsItsPaletteAndDepth)
{
    const Bytes palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    const Bytes png = MakePng(3, 4, 4, {{0x32, 0x10}}, {{"PLTE", palette}, {"tRNS", {255, 0}}});
    wxImage image;
    PngRecord record;
    ASSERT_TRUE(PngFile::Read(png.data(), png.size(), image, record));
    ASSERT_EQ(image.GetSize(), wxSize(4, 1));
    EXPECT_EQ(image.GetRed(0, 0), 100);
    EXPECT_EQ(image.GetAlpha(2, 0), 0);

    const auto unchanged = ChunksOf(SavedPng(image, record));
    EXPECT_EQ(Form(SavedPng(image, record)), std::make_pair(3, 4));
    ASSERT_EQ(unchanged.size(), 2u);
    EXPECT_EQ(unchanged[0].name, "PLTE");
    EXPECT_EQ(unchanged[0].data, palette);
    EXPECT_EQ(unchanged[1].data, (Bytes{255, 0}));

    image.SetRGB(3, 0, 1, 2, 3);
    const Bytes painted = SavedPng(image, record);
    EXPECT_EQ(Form(painted), std::make_pair(3, 4));
    Bytes grown = palette;
    grown.insert(grown.end(), {1, 2, 3});
    EXPECT_EQ(ChunksOf(painted)[0].data, grown);
    wxImage again;
    PngRecord ignored;
    ASSERT_TRUE(PngFile::Read(painted.data(), painted.size(), again, ignored));
    EXPECT_EQ(again.GetBlue(3, 0), 3);
    EXPECT_EQ(again.GetAlpha(2, 0), 0);
}

// Past 256 colours the file can only be stored as truecolour.
TEST(PngFileTest, APaletteOutgrownFallsBackToTruecolour)
{
    const Bytes png = MakePng(3, 8, 2, {{0, 1}}, {{"PLTE", {1, 1, 1, 2, 2, 2}}});
    wxImage image;
    PngRecord record;
    ASSERT_TRUE(PngFile::Read(png.data(), png.size(), image, record));
    image.Rescale(300, 1);
    for (int x = 0; x < 300; ++x)
        image.SetRGB(x, 0, x % 256, x / 256, 7);
    EXPECT_EQ(Form(SavedPng(image, record)), std::make_pair(2, 8));
}

// Grey stays grey at its depth while every level is one it holds; the
// background colour follows the depth.
TEST(PngFileTest, GreyKeepsItsDepthWhileThePixelsAllowIt)
{
    const Bytes png = MakePng(0, 4, 4, {{0x0F, 0x5A}}, {{"bKGD", {0, 5}}});
    wxImage image;
    PngRecord record;
    ASSERT_TRUE(PngFile::Read(png.data(), png.size(), image, record));
    EXPECT_EQ(image.GetRed(1, 0), 255);
    EXPECT_EQ(image.GetRed(2, 0), 85);
    EXPECT_EQ(Form(SavedPng(image, record)), std::make_pair(0, 4));
    EXPECT_EQ(ChunksOf(SavedPng(image, record))[0].data, (Bytes{0, 5}));
    image.SetRGB(0, 0, 3, 3, 3);
    EXPECT_EQ(Form(SavedPng(image, record)), std::make_pair(0, 8));
    EXPECT_EQ(ChunksOf(SavedPng(image, record))[0].data, (Bytes{0, 85}));
    image.SetRGB(0, 0, 3, 4, 5);
    EXPECT_EQ(Form(SavedPng(image, record)), std::make_pair(2, 8));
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
    PngRecord record;
    ASSERT_TRUE(PngFile::Read(png.data(), png.size(), image, record));
    std::vector<std::string> names;
    for (const Chunk& chunk : ChunksOf(SavedPng(image, record)))
        names.push_back(chunk.name);
    EXPECT_EQ(names, (std::vector<std::string>{"gAMA", "cHRM", "sBIT", "pHYs", "bKGD", "prVt", "tEXt", "zTXt"}));
    EXPECT_EQ(ChunksOf(SavedPng(image, record))[0].data, before[0].data);

    image.SetRGB(0, 0, 1, 2, 3);
    names.clear();
    for (const Chunk& chunk : ChunksOf(SavedPng(image, record)))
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

// libpng's own limit of a million pixels a side is not the program's: a
// line longer than that opens and saves, with alpha, whose lines are packed
// piece by piece, or without, whose lines are the image's own; and so does
// an image as tall. A line of several pieces that fits one band saves too,
// drawn (which small images of whole lines save as libpng does) or not.
TEST(PngFileTest, WideAndTallImagesOpenAndSave)
{
    const struct
    {
        int colourType;
        int width;
        int height;
        bool drawn;
    } cases[] = {{2, 1000001, 1, false}, {6, 1000001, 1, false}, {2, 1, 1000001, false},
                 {6, 65535, 1, true},    {6, 65535, 1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", colour type " +
                     std::to_string(c.colourType) + (c.drawn ? ", drawn" : ""));
        const int samples = c.colourType == 6 ? 4 : 3;
        std::vector<Bytes> rows(static_cast<std::size_t>(c.height), Bytes(static_cast<std::size_t>(c.width) * samples));
        for (std::size_t y = 0; y < rows.size(); ++y)
        {
            for (std::size_t i = 0; i < rows[y].size(); ++i)
                rows[y][i] = static_cast<unsigned char>(c.drawn ? (i / samples / 5000) * 40 : (i / samples) * (i % samples + 1) / 7 + y);
        }
        const Bytes png = MakePng(c.colourType, 8, c.width, rows, {});
        wxImage image;
        PngRecord record;
        ASSERT_TRUE(PngFile::Read(png.data(), png.size(), image, record));
        ASSERT_EQ(image.GetWidth(), c.width);
        ASSERT_EQ(image.GetHeight(), c.height);
        EXPECT_TRUE(StoredRows(SavedPng(image, record)) == rows);
    }
}

// A chunk past the cap is refused, never skipped: a file opened without it
// would lose it at the next save.
TEST(PngFileTest, AChunkPastTheCapIsRefusedNotSkipped)
{
    Chunk text{"tEXt", Bytes(PngFile::MAX_ANCILLARY_BYTES + 1, 'a')};
    const Bytes png = MakePng(2, 8, 1, {{1, 2, 3}}, {std::move(text)});
    wxImage image;
    PngRecord record;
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
        PngRecord record;
        ASSERT_EQ(PngFile::Read(png.data(), png.size(), image, record), c.opens);
        if (c.opens)
        {
            EXPECT_EQ(ChunksOf(SavedPng(image, record)).size(), c.kept ? 1u : 0u);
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
    PngRecord record;
    ASSERT_TRUE(PngFile::Read(png.data(), png.size(), image, record));
    ASSERT_EQ(record.chunks.size(), before.size() + after.size());
    for (std::size_t i = 0; i < record.chunks.size(); ++i)
        ASSERT_EQ(record.chunks[i].location, i < before.size() ? PNG_HAVE_IHDR : PNG_AFTER_IDAT) << i;
    std::vector<Chunk> expected = before;
    expected.insert(expected.end(), after.begin(), after.end());
    const std::vector<Chunk> saved = ChunksOf(SavedPng(image, record));
    ASSERT_EQ(saved.size(), expected.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
        ASSERT_EQ(saved[i].data, expected[i].data) << i;

    const std::vector<Chunk> empty(PngFile::MAX_ANCILLARY_BYTES / PngFile::CHUNK_COST + 1, Chunk{"tEXt", {}});
    const Bytes countless = MakePng(2, 8, 1, {{1, 2, 3}}, empty);
    EXPECT_FALSE(PngFile::Read(countless.data(), countless.size(), image, record));
}

// A 16-bit file comes back at 16 bits, every sample as it was: the image's
// 8 bits are the high bytes, the record keeps the low ones.
TEST(PngFileTest, SixteenBitSamplesComeBackExactly)
{
    for (const int colourType : {0, 4, 2, 6})
    {
        SCOPED_TRACE(colourType);
        const std::vector<Bytes> rows = {SixteenBitRow(colourType, 0), SixteenBitRow(colourType, 1)};
        const Bytes png = MakePng(colourType, 16, 3, rows, {});
        wxImage image;
        PngRecord record;
        ASSERT_TRUE(PngFile::Read(png.data(), png.size(), image, record));
        EXPECT_EQ(image.GetRed(0, 0), rows[0][0]);
        const Bytes saved = SavedPng(image, record);
        EXPECT_EQ(Form(saved), std::make_pair(colourType, 16));
        EXPECT_EQ(StoredRows(saved), rows);
    }
}

// A painted pixel is its 8-bit value × 257 in every sample, alpha too; every
// other pixel keeps its samples, also one painted with the value it had.
TEST(PngFileTest, APaintedPixelOfASixteenBitFileIsWrittenAsItsValueTimes257)
{
    for (const int colourType : {0, 4, 2, 6})
    {
        SCOPED_TRACE(colourType);
        std::vector<Bytes> rows = {SixteenBitRow(colourType, 0), SixteenBitRow(colourType, 1)};
        EditedPng file(MakePng(colourType, 16, 3, rows, {}));
        const wxImage& image = file.Edited().GetImage();
        ASSERT_TRUE(file.Edited().PaintCell(0, 0, wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0))));
        ASSERT_TRUE(file.Edited().PaintCell(1, 0, wxColour(0x40, 0x40, 0x40)));
        const Bytes saved = file.Saved();
        EXPECT_EQ(Form(saved), std::make_pair(colourType, 16));

        const int samples = ((colourType & 2) != 0 ? 3 : 1) + ((colourType & 4) != 0 ? 1 : 0);
        for (int k = 0; k < samples; ++k)
        {
            const bool alpha = (colourType & 4) != 0 && k == samples - 1;
            const Bytes painted = Row16({static_cast<std::uint16_t>(alpha ? 0xFFFF : 0x4040)});
            std::copy(painted.begin(), painted.end(), rows[0].begin() + 2 * (samples + k));
        }
        EXPECT_EQ(StoredRows(saved), rows);
    }
}

// Resizing keeps the samples of the pixels it keeps; the new, transparent ones
// take the transparent colour as the key of a file that had none.
TEST(PngFileTest, ResizingASixteenBitFileKeepsTheSamplesOfThePixelsItKeeps)
{
    const std::vector<Bytes> rows = {SixteenBitRow(2, 0), SixteenBitRow(2, 1)};
    EditedPng file(MakePng(2, 16, 3, rows, {}));
    ASSERT_TRUE(file.Edited().Resize(wxSize(2, 3)));
    const Bytes saved = file.Saved();
    EXPECT_EQ(Form(saved), std::make_pair(2, 16));
    const Bytes transparent = Row16({0xFFFF, 0x0000, 0xFFFF});
    EXPECT_EQ(ChunkData(saved, "tRNS"), transparent);
    Bytes newRow = transparent;
    newRow.insert(newRow.end(), transparent.begin(), transparent.end());
    EXPECT_EQ(StoredRows(saved), (std::vector<Bytes>{Bytes(rows[0].begin(), rows[0].begin() + 12),
                                                     Bytes(rows[1].begin(), rows[1].begin() + 12), newRow}));
}

// A grey or RGB file's colour key comes back as the key, its transparent
// pixels in the key's colour, while no opaque pixel takes that colour; one
// painted in it needs an alpha channel. An RGB file's pixels of the
// transparent colour are kept transparent through a key of that colour.
TEST(PngFileTest, AColourKeyComesBackUntilAPaintedPixelTakesItsColour)
{
    const struct
    {
        const char* name;
        int colourType;
        int depth;
        int width;
        Bytes row;
        Bytes key;
        Bytes keyWritten;
        wxColour keyColour;
        int colourTypeWithAlpha;
    } files[] = {
        {"grey of 2 bits", 0, 2, 4, {0x4B}, {0, 1}, {0, 1}, wxColour(85, 85, 85), 4},
        {"grey of 16 bits", 0, 16, 3, Row16({0x1212, 0x12FF, 0xABCD}), {0x12, 0x12}, {0x12, 0x12}, wxColour(0x12, 0x12, 0x12), 4},
        {"RGB of 8 bits", 2, 8, 3, {10, 20, 30, 10, 20, 31, 200, 100, 50}, {0, 10, 0, 20, 0, 30}, {0, 10, 0, 20, 0, 30},
         wxColour(10, 20, 30), 6},
        {"RGB of 16 bits", 2, 16, 3, Row16({0x0A0A, 0x0C0C, 0x0E0E, 0x0A0A, 0x0C0C, 0x0EFF, 0x1234, 0x5678, 0x9ABC}),
         Row16({0x0A0A, 0x0C0C, 0x0E0E}), Row16({0x0A0A, 0x0C0C, 0x0E0E}), wxColour(0x0A, 0x0C, 0x0E), 6},
        {"RGB without a key", 2, 8, 3, {255, 0, 255, 1, 2, 3, 4, 5, 6}, {}, {0, 255, 0, 0, 0, 255}, wxNullColour, 0},
    };
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.name);
        std::vector<Chunk> chunks;
        if (!f.key.empty())
            chunks.push_back({"tRNS", f.key});
        EditedPng file(MakePng(f.colourType, f.depth, f.width, {f.row}, chunks));
        const Bytes unchanged = file.Saved();
        EXPECT_EQ(Form(unchanged), std::make_pair(f.colourType, f.depth));
        EXPECT_EQ(ChunkData(unchanged, "tRNS"), f.keyWritten);
        EXPECT_EQ(StoredRows(unchanged), std::vector<Bytes>{f.row});
        if (!f.keyColour.IsOk())
            continue;

        ASSERT_TRUE(file.Edited().PaintCell(f.width - 1, 0, f.keyColour));
        const Bytes painted = file.Saved();
        EXPECT_EQ(Form(painted), std::make_pair(f.colourTypeWithAlpha, std::max(f.depth, 8)));
        EXPECT_TRUE(ChunkData(painted, "tRNS").empty());
        wxImage image;
        PngRecord record;
        ASSERT_TRUE(PngFile::Read(painted.data(), painted.size(), image, record));
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_EQ(image.GetAlpha(0, 0), wxIMAGE_ALPHA_TRANSPARENT);
        EXPECT_EQ(image.GetAlpha(f.width - 1, 0), wxIMAGE_ALPHA_OPAQUE);
    }
}
