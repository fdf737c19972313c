#include "formats/ImageFile.h"
#include "formats/ImageFormats.h"
#include "support/FileBytes.h"
#include "support/FileText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// The toolkit with every handler the program registers, JPEG among them, and a folder.
class ImageCodecTest : public testing::Test
{
protected:
    ImageCodecTest() { ImageFile::RegisterImageHandlers(); }

    wxInitializer m_toolkit;
    TempDir dir;
};

/// Three pixels, the middle one in the transparent colour, and no mask.
wxImage UnmaskedImage()
{
    wxImage image(3, 1);
    image.SetRGB(0, 0, 10, 20, 30);
    image.SetRGB(1, 0, 255, 0, 255);
    image.SetRGB(2, 0, 40, 50, 60);
    return image;
}

/// Runs save in a child process that may write files of at most limit bytes,
/// with SIGXFSZ, which a write past the limit sends, at its default: it ends
/// the process. How the child ended: "saved", "failed" or killed by a signal.
std::string SaveInChild(const std::function<bool()>& save, rlim_t limit)
{
    const pid_t child = fork();
    if (child == 0)
    {
        signal(SIGXFSZ, SIG_DFL);
        rlimit size;
        getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &size);
        _exit(save() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return "not run";
    if (WIFSIGNALED(status))
        return std::string("killed by ") + strsignal(WTERMSIG(status));
    return WEXITSTATUS(status) == 0 ? "saved" : "failed";
}

} // namespace

// Only the formats of the table are read and written: a type the toolkit has
// a handler for but the editor has no codec for is refused both ways.
TEST_F(ImageCodecTest, ATypeWithoutACodecIsRefused)
{
    const wxString jpeg = dir.Path("photo.jpg");
    ASSERT_TRUE(wxImage(8, 8).SaveFile(jpeg, wxBITMAP_TYPE_JPEG));
    wxImage image;
    EXPECT_FALSE(ImageFile::Read(image, jpeg, wxBITMAP_TYPE_JPEG));
    EXPECT_EQ(ImageFile::FindCodec(wxBITMAP_TYPE_JPEG), nullptr);

    const wxString out = dir.Path("out.jpg");
    EXPECT_FALSE(ImageFile::Write(wxImage(8, 8), out, wxBITMAP_TYPE_JPEG));
    EXPECT_FALSE(wxFileName::FileExists(out));
}

// Writing asks nothing of the image's mask or options and changes neither:
// the transparent colour is written as transparent all the same, and the XPM
// array takes the file's name.
TEST_F(ImageCodecTest, WriteLeavesTheImageAsItWas)
{
    for (const char* name : {"plain.xpm", "plain.bmp", "plain.png"})
    {
        SCOPED_TRACE(name);
        const wxString path = dir.Path(name);
        const wxImage image = UnmaskedImage();
        ASSERT_TRUE(ImageFile::Write(image, path, ImageTypeFromExtension(path)));
        EXPECT_FALSE(image.HasMask());
        EXPECT_FALSE(image.HasOption(wxIMAGE_OPTION_FILENAME));

        wxImage back;
        ASSERT_TRUE(ImageFile::Read(back, path, ImageTypeFromExtension(path)));
        ASSERT_EQ(back.GetSize(), image.GetSize());
        EXPECT_EQ(0, memcmp(back.GetData(), image.GetData(), 3 * 3));
    }
    const std::string text = ReadFileText(dir.Path("plain.xpm"));
    EXPECT_NE(text.find("static const char *plain_xpm[]"), std::string::npos) << text;
    EXPECT_NE(text.find(" c None\""), std::string::npos) << text;
}

// A save past the file-size limit (ulimit -f) is a failed write like one to a
// full disk, in every format and for an opened XPM's kept text too: the save
// says so rather than the process being ended, the old file stays byte for
// byte, and no new file is left beside it.
TEST_F(ImageCodecTest, AWritePastTheFileSizeLimitFailsAndLeavesTheOldFile)
{
    wxImage big(300, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            big.SetRGB(x, y, x, y, x ^ y);
    const struct
    {
        const char* name;
        bool opened;
    } cases[] = {{"new.xpm", false}, {"opened.xpm", true}, {"new.bmp", false}, {"new.png", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = dir.Path(c.name);
        const wxBitmapType type = ImageTypeFromExtension(path);
        ASSERT_TRUE(ImageFile::Write(UnmaskedImage(), path, type));
        const Bytes before = ReadFile(path);
        FileRecord record;
        wxImage opened;
        ASSERT_TRUE(ImageFile::Read(opened, path, type, &record));
        FileRecord* kept = c.opened ? &record : nullptr;

        EXPECT_EQ(SaveInChild([&] { return ImageFile::Write(big, path, type, kept); }, 2000), "failed");
        EXPECT_EQ(ReadFile(path), before);
        wxArrayString leftovers;
        EXPECT_EQ(wxDir::GetAllFiles(dir.Path(""), &leftovers, ".pixwell-*", wxDIR_FILES | wxDIR_HIDDEN), 0u)
            << "no new file is left behind";
    }
}
