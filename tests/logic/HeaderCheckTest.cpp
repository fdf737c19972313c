#include "formats/bmp/BmpCheck.h"
#include "formats/png/PngCheck.h"
#include "formats/HeaderCheck.h"
#include "formats/png/PngFile.h"

#include "support/FileBytes.h"
#include "support/PngChunks.h"
#include "support/SparsePng.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>

#include <vector>

namespace {

/// Whether the check for the file's format, by its extension, lets it through.
bool Passes(const wxString& path)
{
    if (wxFileName(path).GetExt() == "bmp")
    {
        const Bytes bytes = ReadFile(path);
        BmpHeader header;
        return BmpCheck::IsSafe(bytes.data(), bytes.size(), header);
    }
    wxFile file(path);
    return PngCheck::IsSafe(file);
}

/// A PNG of the given size whose last chunk declares `last` bytes, cut `cut` bytes short.
Bytes Png(std::uint32_t side, std::uint32_t last, std::size_t cut)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigEndian(header, side);
    PutBigEndian(header, side);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "tEXt", Bytes(std::min<std::uint32_t>(last, 4), 'a'), last);
    png.resize(png.size() - cut);
    return png;
}

} // namespace

// Every hostile fixture is refused before a decoder sees it, and every file
// the tests open for real passes.
TEST(HeaderCheckTest, HostileFilesAreRefusedAndGoodOnesPass)
{
    wxArrayString hostile;
    wxDir::GetAllFiles(PIXWELL_SOURCE_DIR "/tests/fixtures/hostile", &hostile);
    ASSERT_GE(hostile.size(), 12u);
    for (const wxString& path : hostile)
        EXPECT_FALSE(Passes(path)) << path;
    for (const char* good : {"rle4-valid.bmp", "rle8-valid.bmp", "short-palette.bmp"})
        EXPECT_TRUE(Passes(wxString(PIXWELL_SOURCE_DIR "/tests/fixtures/") + good)) << good;
}

// A chunk whose length is there to read must fit in what the file has left,
// the last one too; a file cut inside a length is the decoder's to judge.
TEST(HeaderCheckTest, EveryChunkWithALengthIsMeasured)
{
    TempDir dir;
    const struct
    {
        std::uint32_t side;
        std::uint32_t last;
        std::size_t cut;
        bool passes;
    } cases[] = {
        {16, 4, 0, true},
        {16, 2000000000, 8, false},
        {16, 4, 1, false},
        {16, 4, 8, false},
        {16, 4, 9, true},
        {16, 4, 16, true},
        {100000, 4, 0, false},
        {8192, 4, 0, true},
        {8193, 4, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.last << " " << c.cut);
        const Bytes png = Png(c.side, c.last, c.cut);
        const wxString path = dir.Path("case.png");
        WriteFile(path, png);
        EXPECT_EQ(Passes(path), c.passes);
    }
}

// The ancillary chunks may hold no more than the cap together, as their
// lengths say, each with what holding it costs, before any decoder reads
// them; the pixels' chunks are not counted.
TEST(HeaderCheckTest, AncillaryChunksAreCountedAgainstTheCap)
{
    TempDir dir;
    const std::uint32_t cost = PngFile::CHUNK_COST;
    const std::uint32_t cap = PngFile::MAX_ANCILLARY_BYTES;
    const struct
    {
        std::vector<std::pair<std::string, std::uint32_t>> chunks;
        bool passes;
    } cases[] = {
        {{{"tEXt", cap - cost}}, true},
        {{{"tEXt", cap - cost + 1}}, false},
        {{{"tEXt", 40u << 20}, {"tEXt", 40u << 20}}, false},
        {{{"zTXt", cap / 2 - cost}, {"prVt", cap / 2 - cost}}, true},
        {{{"zTXt", cap / 2 - cost}, {"prVt", cap / 2 - cost}, {"gAMA", 0}}, false},
        {{{"tEXt", cap - cost}, {"IDAT", cap}}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.chunks.size() << " chunks, the first of " << c.chunks[0].second);
        const wxString path = dir.Path("case.png");
        WriteSparsePng(path, c.chunks);
        EXPECT_EQ(Passes(path), c.passes);
    }
}

// An empty chunk costs something to hold too: a file of countless empty chunks
// is refused as a large chunk is, before the decoder reads a million of them.
TEST(HeaderCheckTest, EmptyChunksCountAgainstTheCap)
{
    TempDir dir;
    const std::size_t fit = PngFile::MAX_ANCILLARY_BYTES / PngFile::CHUNK_COST;
    for (const std::size_t count : {fit, fit + 1})
    {
        SCOPED_TRACE(count);
        Bytes png = Png(16, 0, 0);
        for (std::size_t i = 1; i < count; ++i)
            PutChunk(png, "tEXt", {});
        const wxString path = dir.Path("empty-chunks.png");
        WriteFile(path, png);
        EXPECT_EQ(Passes(path), count == fit);
    }
}
