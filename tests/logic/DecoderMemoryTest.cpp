#include "formats/ImageFile.h"
#include "formats/xpm/XpmWriter.h"
#include "support/BmpBuilder.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/init.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <new>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// The toolkit with the program's image handlers, and a folder for the files.
class DecoderMemoryTest : public testing::Test
{
protected:
    DecoderMemoryTest() { ImageFile::RegisterImageHandlers(); }

    wxInitializer m_toolkit;
    TempDir dir;
};

/// A 32-bit BMP with an alpha channel of 4 MB, whose pixels are all different.
Bytes BmpWithAlpha()
{
    constexpr int WIDTH = 4096, HEIGHT = 1024;
    std::vector<std::uint32_t> pixels(WIDTH * HEIGHT);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
    return BmpBuilder(WIDTH, HEIGHT, 32, 108).Compression(3).Masks({0xFF0000, 0xFF00, 0xFF, 0xFF000000}).Pixels(pixels).Bytes();
}

/// A 1024 × 1024 XPM of three characters a pixel, from a gradient of 16,384 colours.
std::string GradientXpm()
{
    constexpr int SIDE = 1024;
    wxImage image(SIDE, SIDE);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            image.SetRGB(x, y, static_cast<unsigned char>(x / 8), static_cast<unsigned char>(y / 8), 7);
    return WriteXpm(image, "gradient");
}

/// Makes every block of 64 kB or more that the process will allocate a new
/// mapping, which the address space's limit governs: the blocks that earlier
/// tests and the making of the files freed are taken for good, and larger
/// ones are mapped afresh.
void TakeFreeBlocks()
{
    constexpr std::size_t LARGE = 64 << 10;
    mallopt(M_MMAP_THRESHOLD, LARGE);
    for (std::size_t size = std::size_t(1) << 30; size >= LARGE; size /= 2)
    {
        for (std::size_t free = mallinfo2().fordblks; free >= size; free = mallinfo2().fordblks)
        {
            // A block not taken from the free ones is mapped afresh: none of this size is left.
            if (!malloc(size) || mallinfo2().fordblks == free)
                break;
        }
    }
}

/// Reads the file in a child process whose address space may grow by only
/// headroom bytes. How the child ended: "read", "read with alpha wrong" (an
/// alpha channel other than alpha says), "failed" (a refusal, or a
/// std::bad_alloc, which the program's callers catch) or killed by a signal.
std::string ReadWithHeadroom(const wxString& path, wxBitmapType type, bool alpha, std::size_t headroom)
{
    const pid_t child = fork();
    if (child == 0)
    {
        TakeFreeBlocks();
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit space;
        getrlimit(RLIMIT_AS, &space);
        space.rlim_cur = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroom;
        setrlimit(RLIMIT_AS, &space);
        int ending = 1;
        try
        {
            wxImage image;
            if (ImageFile::Read(image, path, type))
                ending = image.HasAlpha() == alpha ? 0 : 2;
        }
        catch (const std::bad_alloc&)
        {
        }
        _exit(ending);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return "not run";
    if (WIFSIGNALED(status))
        return std::string("killed by ") + strsignal(WTERMSIG(status));
    const char* const endings[] = {"read", "failed", "read with alpha wrong"};
    return endings[std::min(WEXITSTATUS(status), 2)];
}

} // namespace

// Short of memory at any point of an open, the decoders fail: none writes
// through a buffer it did not get, nor goes on without it (an image that has
// lost its alpha channel). The headroom goes from none to more than the open
// needs, and both endings are shown to be reached.
TEST_F(DecoderMemoryTest, AnOpenShortOfMemoryFailsWithoutASignal)
{
    const wxString bmp = dir.Path("alpha.bmp");
    WriteFile(bmp, BmpWithAlpha());
    const wxString xpm = dir.Path("gradient.xpm");
    const std::string text = GradientXpm();
    WriteFile(xpm, Bytes(text.begin(), text.end()));
    // Steps of an eighth of the BMP's alpha channel, and of the XPM's image.
    const struct
    {
        wxString path;
        wxBitmapType type;
        bool alpha;
        std::size_t step;
    } cases[] = {{bmp, wxBITMAP_TYPE_BMP, true, 512 << 10}, {xpm, wxBITMAP_TYPE_XPM, false, 384 << 10}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.utf8_string());
        std::set<std::string> endings;
        for (std::size_t headroom = 0; headroom < 40 * c.step; headroom += c.step)
        {
            const std::string ending = ReadWithHeadroom(c.path, c.type, c.alpha, headroom);
            EXPECT_TRUE(ending == "read" || ending == "failed") << ending << " with " << headroom << " bytes";
            endings.insert(ending);
        }
        EXPECT_EQ(endings, (std::set<std::string>{"failed", "read"}));
    }
}
