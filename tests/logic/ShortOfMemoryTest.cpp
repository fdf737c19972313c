#include "formats/png/PngFile.h"
#include "support/PngInMemory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>

#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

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

} // namespace

// Short of memory, an open or a save fails with the program's error, never a
// crash or an abort, and leaves no new file behind: pixwell-convert runs with
// a megabyte more address space each time, from what a tiny file needs to
// what the open and the save of a large one need. An RGBA PNG, which the
// direct decoder takes, and an interlaced one, which libpng does; both large
// enough that a PNG save compresses in bands on threads; saved as PNG, as
// XPM and as BMP.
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
    const struct
    {
        const char* name;
        PngRecord record;
        const char* out;
    } cases[] = {{"plain", PngRecord(), "out.png"},
                 {"interlaced", interlaced, "out.png"},
                 {"as XPM", PngRecord(), "out.xpm"},
                 {"as BMP", PngRecord(), "out.bmp"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(dir.Path("large.png"), SavedPng(image, c.record));
        bool failed = false;
        bool saved = false;
        for (rlim_t megabytes = most; megabytes <= most + 128 && !saved; ++megabytes)
        {
            const Outcome outcome = Convert(dir.Path("large.png"), dir.Path(c.out), megabytes);
            ASSERT_NE(outcome, CRASHED) << megabytes << " MB";
            wxArrayString temporaries;
            ASSERT_EQ(wxDir::GetAllFiles(dir.Path(""), &temporaries, ".pixwell-*", wxDIR_FILES | wxDIR_HIDDEN), 0u)
                << "a new file was left behind at " << megabytes << " MB";
            failed = failed || outcome == FAILED;
            saved = outcome == SAVED;
        }
        EXPECT_TRUE(failed);
        EXPECT_TRUE(saved);
    }
}
