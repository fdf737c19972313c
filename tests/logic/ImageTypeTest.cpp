/*
 * Checks that the bitmap type follows a path's extension and pins the exact text of the file
 * filter.
 */
#include "document/ImageType.h"

#include <gtest/gtest.h>

TEST(ImageTypeTest, ExtensionChoosesTheFormat)
{
    // XPM is the answer for an unlisted extension such as .gif, for none at all and for an empty
    // path.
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

TEST(ImageTypeTest, FilterListsXpmFirst)
{
    // EXPECT_STREQ compares characters, not pointers, so reordering the entries fails here as
    // surely as rewording them.
    EXPECT_STREQ(IMAGE_FILE_FILTER, "XPM Files(*.xpm)|*.xpm|BMP Files(*.bmp)|*.bmp|PNG Files(*.png)|*.png");
}
