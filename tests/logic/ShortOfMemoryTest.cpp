#include "formats/png/PngFile.h"
#include "support/BmpBuilder.h"
#include "support/PngInMemory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>

#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

enum Outcome
{
    CRASHED,
    FAILED,
    SAVED
};

/// pixwell-convert opening the file and saving it again, in a process of
/// megabytes of address space at most: a fresh process, whose allocations
/// all count against the limit (a forked test process would draw on heaps
/// its threads mapped before).
Outcome Convert(const wxString& in, const wxString& out, rlim_t megabytes)
{
    const pid_t child = fork();
    if (child == 0)
    {
        const rlimit limit{megabytes << 20, megabytes << 20};
        setrlimit(RLIMIT_AS, &limit);
        execl(PIXWELL_CONVERT, PIXWELL_CONVERT, in.utf8_str().data(), out.utf8_str().data(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 1: a file not opened or not saved; 2: the toolkit did not start.
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1 && WEXITSTATUS(status) != 2))
        return CRASHED;
    return WEXITSTATUS(status) == 0 ? SAVED : FAILED;
}

/// A palette BMP of 2048 × 2048 pixels and 200 colours, 8 bits a pixel: a
/// byte a pixel is more than the open reads at once.
Bytes PaletteBmp()
{
    constexpr int SIDE = 2048;
    std::vector<std::array<std::uint8_t, 3>> table;
    for (int i = 0; i < 200; ++i)
        table.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 9});
    std::vector<std::uint32_t> pixels(SIDE * SIDE);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(i * 7 % 200);
    return BmpBuilder(SIDE, SIDE, 8).Table(table).Pixels(pixels).Bytes();
}

} // namespace

// Short of memory, an open or a save fails with the program's error, never a
// crash or an abort, and leaves no new file behind: pixwell-convert runs with
// a megabyte more address space each time, from what a tiny file needs to
// what the open and the save of a large one need. An RGBA PNG, which the
// direct decoder takes, and an interlaced one, which libpng does; both large
// enough that a PNG save compresses in bands on threads; saved as PNG, as
// XPM and as BMP. A palette BMP is saved as one or not at all: never as 24
// bits a pixel for want of memory to map its pixels to the table.
TEST(ShortOfMemoryTest, AnOpenOrASaveFailsWithoutCrashingOrALeftoverFile)
{
    wxImage image(1024, 1024);
    image.SetAlpha();
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            image.SetRGB(x, y, static_cast<unsigned char>(x * 7 + y), static_cast<unsigned char>(y * 3),
                         static_cast<unsigned char>(x ^ y));
            image.SetAlpha(x, y, static_cast<unsigned char>(x + y * 5));
        }
    }
    PngRecord interlaced;
    interlaced.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    interlaced.bitDepth = 8;
    interlaced.interlaced = true;
    TempDir dir;
    wxImage tiny(1, 1);
    WriteFile(dir.Path("tiny.png"), SavedPng(tiny, PngRecord()));
    // The least that opens and saves a 1 × 1 PNG, found by halves: the start-up's own need.
    rlim_t least = 16;
    rlim_t most = 1024;
    while (least + 1 < most)
    {
        const rlim_t middle = (least + most) / 2;
        (Convert(dir.Path("tiny.png"), dir.Path("out.png"), middle) == SAVED ? most : least) = middle;
    }
    const Bytes plain = SavedPng(image, PngRecord());
    const struct
    {
        const char* name;
        Bytes file;
        const char* in;
        const char* out;
        /// Whether the file saved is the same size as the one opened.
        bool sameSize;
    } cases[] = {{"plain", plain, "large.png", "out.png", false},
                 {"interlaced", SavedPng(image, interlaced), "large.png", "out.png", false},
                 {"as XPM", plain, "large.png", "out.xpm", false},
                 {"as BMP", plain, "large.png", "out.bmp", false},
                 {"palette BMP", PaletteBmp(), "large.bmp", "out.bmp", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(dir.Path(c.in), c.file);
        bool failed = false;
        bool saved = false;
        for (rlim_t megabytes = most; megabytes <= most + 128 && !saved; ++megabytes)
        {
            const Outcome outcome = Convert(dir.Path(c.in), dir.Path(c.out), megabytes);
            ASSERT_NE(outcome, CRASHED) << megabytes << " MB";
            wxArrayString temporaries;
            ASSERT_EQ(wxDir::GetAllFiles(dir.Path(""), &temporaries, ".pixwell-*", wxDIR_FILES | wxDIR_HIDDEN), 0u)
                << "a new file was left behind at " << megabytes << " MB";
            failed = failed || outcome == FAILED;
            saved = outcome == SAVED;
        }
        EXPECT_TRUE(failed);
        ASSERT_TRUE(saved);
        if (c.sameSize)
        {
            EXPECT_EQ(ReadFile(dir.Path(c.out)).size(), c.file.size()) << "saved with its table, a byte a pixel";
        }
    }
}
