#include "formats/ImageFile.h"
#include "formats/ImageFormats.h"
#include "support/FileText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/init.h>

namespace {

/// The toolkit with every handler the program registers, JPEG among them, and a folder.
class ImageCodecTest : public testing::Test
{
protected:
    ImageCodecTest() { ImageFormats::RegisterImageHandlers(); }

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
