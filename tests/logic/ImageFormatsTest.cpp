/*
 * Checks that a path's extension alone picks the bitmap type, with XPM as the fallback, and that
 * the file filter's patterns lead to the same types.
 */
#include "formats/ImageFile.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>

#include <iterator>

TEST(ImageFormatsTest, ExtensionChoosesTheFormat)
{
    // The last extension of the file name counts, whatever its letter case: archive.png.xpm is
    // XPM, while the dot in my.png/icon belongs to the folder, so that path falls back to XPM.
    const struct
    {
        const char* path;
        wxBitmapType type;
    } cases[] = {
        {"picture.bmp", wxBITMAP_TYPE_BMP},
        {"picture.BMP", wxBITMAP_TYPE_BMP},
        {"/a/b/picture.Png", wxBITMAP_TYPE_PNG},
        {"picture.png", wxBITMAP_TYPE_PNG},
        {"picture.xpm", wxBITMAP_TYPE_XPM},
        {"picture.jpg", wxBITMAP_TYPE_XPM},
        {"picture.gif", wxBITMAP_TYPE_XPM},
        {"icon", wxBITMAP_TYPE_XPM},
        {"/home/u/my.icons/icon", wxBITMAP_TYPE_XPM},
        {"/home/u/my.png/icon", wxBITMAP_TYPE_XPM},
        {"archive.png.xpm", wxBITMAP_TYPE_XPM},
        {"image.xpm.bmp", wxBITMAP_TYPE_BMP},
        {"", wxBITMAP_TYPE_XPM},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageTypeFromExtension(c.path), c.type) << c.path;
}

// The dialogs show the filter's text exactly, and each entry's pattern selects its format.
TEST(ImageFormatsTest, FilterEntriesMatchTheirExtensionsAndFormats)
{
    EXPECT_EQ(ImageFileFilter(), "XPM Files(*.xpm)|*.xpm|BMP Files(*.bmp)|*.bmp|PNG Files(*.png)|*.png");
    const wxBitmapType types[] = {wxBITMAP_TYPE_XPM, wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_PNG};
    // The '\0' turns off wxSplit's escape character, so labels and patterns simply alternate: for
    // i = 1, parts[3] is *.bmp, and Mid(1) leads to picture.bmp.
    const wxArrayString parts = wxSplit(ImageFileFilter(), '|', '\0');
    ASSERT_EQ(parts.size(), 2 * std::size(types));
    for (int i = 0; i < static_cast<int>(std::size(types)); ++i)
        EXPECT_EQ(ImageTypeFromExtension("picture" + parts[2 * i + 1].Mid(1)), types[i]) << i;
}
