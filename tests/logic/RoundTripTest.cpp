// Images saved and opened again as the editor does it, each file also read by
// ImageMagick: what we write is what others see.
#include "image/EditedImage.h"
#include "formats/ImageFile.h"
#include "support/FileBytes.h"
#include "support/ImageMagickReading.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <wx/file.h>

#include <string>

namespace {

// Magenta stands for transparent in the edited image; a None pixel of an XPM loads as this colour.
bool IsTransparent(const wxColour& c)
{
    return c == wxColour(255, 0, 255);
}

/// The program's image handlers, and a folder for the files.
class RoundTripTest : public testing::Test
{
protected:
    RoundTripTest() { ImageFile::RegisterImageHandlers(); }

    TempDir dir;
    EditedImage edited;
};

} // namespace

TEST_F(RoundTripTest, EveryFormatRoundTripsEveryPixel)
{
    const wxImage original = EveryKindOfPixel();
    for (const char* name : {"round.xpm", "round.png", "round.bmp"})
    {
        SCOPED_TRACE(name);
        const wxString path = dir.Path(name);
        // Painting cell by cell makes the save start from edited state, not from a loaded file.
        edited.NewBlank(original.GetWidth(), original.GetHeight());
        for (int y = 0; y < original.GetHeight(); ++y)
            for (int x = 0; x < original.GetWidth(); ++x)
                ASSERT_TRUE(edited.PaintCell(x, y, PixelOf(original, x, y)));
        ASSERT_TRUE(edited.Save(path, ImageTypeFromExtension(path)));
        // A BMP is expected to hold magenta as a plain opaque colour, so there it must read as
        // 255, 0, 255, 255. For the other two only the alpha of such a pixel is checked.
        const bool keepsTransparency = !wxString(name).EndsWith(".bmp");

        const auto independent = ReadWithImageMagick(path);
        // The picture is 9 by 7, hence 63 pixels, and the loops below look up each by its x and y.
        ASSERT_EQ(independent.size(), 63u);
        for (int y = 0; y < 7; ++y)
        {
            for (int x = 0; x < 9; ++x)
            {
                const wxColour c = PixelOf(original, x, y);
                const Rgba seen = independent.at({x, y});
                if (keepsTransparency && IsTransparent(c))
                    EXPECT_EQ(seen.a, 0) << x << "," << y;
                else
                    EXPECT_EQ(seen, (Rgba{c.Red(), c.Green(), c.Blue(), 255})) << x << "," << y;
            }
        }

        // A 2 by 2 blank replaces the picture first, so a load that changed nothing would fail the
        // size check below.
        edited.NewBlank(2, 2);
        ASSERT_TRUE(edited.Load(path, ImageTypeFromExtension(path)));
        EXPECT_FALSE(edited.HasPartialAlpha()) << "the editor would show the alpha notice";
        const wxImage& back = edited.GetImage();
        ASSERT_EQ(back.GetSize(), original.GetSize());
        // Transparency comes back as the magenta colour, not as an alpha channel.
        EXPECT_FALSE(back.HasAlpha());
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(PixelOf(back, x, y), PixelOf(original, x, y)) << x << "," << y;
    }
}

TEST_F(RoundTripTest, TransparentXpmPixelsStayTransparent)
{
    const wxString path = dir.Path("icon.xpm");
    // The temporary wxFile closes at the end of this statement, so the text is on disk before the
    // load. Colour c is one step of blue away from black, which shows whether near colours stay
    // apart.
    wxFile(path, wxFile::write)
        .Write("/* XPM */\nstatic char *icon[] = {\n\"3 2 4 1\",\n\"  c None\",\n\"a c #FF0000\",\n\"b c #000000\",\n"
               "\"c c #000001\",\n\"a b\",\n\" bc\"};\n");
    ASSERT_TRUE(edited.Load(path, wxBITMAP_TYPE_XPM));
    const wxImage& image = edited.GetImage();
    EXPECT_EQ(PixelOf(image, 1, 0), wxColour(255, 0, 255));
    EXPECT_EQ(PixelOf(image, 0, 1), wxColour(255, 0, 255));
    EXPECT_EQ(PixelOf(image, 2, 0), *wxBLACK);
    EXPECT_EQ(PixelOf(image, 2, 1), wxColour(0, 0, 1));

    // The red corner turns blue, so both saves must carry the edit as well as the loaded pixels.
    edited.PaintCell(0, 0, *wxBLUE);
    for (const char* name : {"again.xpm", "again.png"})
    {
        const wxString out = dir.Path(name);
        ASSERT_TRUE(edited.Save(out, ImageTypeFromExtension(out)));
        const auto seen = ReadWithImageMagick(out);
        EXPECT_EQ(seen.at({1, 0}).a, 0) << name;
        EXPECT_EQ(seen.at({0, 1}).a, 0) << name;
        EXPECT_EQ(seen.at({0, 0}), (Rgba{0, 0, 255, 255})) << name;
        EXPECT_EQ(seen.at({2, 1}), (Rgba{0, 0, 1, 255})) << name;
    }
    const Bytes xpm = ReadFile(dir.Path("again.xpm"));
    // The search is case-sensitive, so the saved text must spell None just so.
    EXPECT_NE(std::string(xpm.begin(), xpm.end()).find("c None"), std::string::npos);
}
