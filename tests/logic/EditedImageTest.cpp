/*
 * Exercises EditedImage through painting, resizing, loading and saving, and checks the pixels
 * together with the modified flag. Files go to a temporary folder, and paths in a folder that does
 * not exist provoke the failures.
 */
#include "image/EditedImage.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

namespace {

// The colour that stands for transparency: resizing fills new cells with it, and painting it into
// an image with alpha gives alpha 0.
const wxColour TRANSPARENT_COLOUR(255, 0, 255);

} // namespace

TEST(EditedImageTest, ResizeKeepsTopLeftAndFillsNewCellsWithTransparent)
{
    TempDir dir;
    EditedImage edited;
    edited.NewBlank(24, 24);
    // Every cell gets its own colour, so a shifted or swapped copy would show. The largest channel
    // is 23 * 10 = 230, and blue 7 keeps all of them apart from the transparent colour.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_TRUE(edited.PaintCell(x, y, wxColour(x * 10, y * 10, 7)));
    // Saving clears the modified flag that painting set; only then can the check after the loop
    // show that Resize does not set it.
    ASSERT_TRUE(edited.Save(dir.Path("painted.bmp"), wxBITMAP_TYPE_BMP));
    ASSERT_TRUE(edited.Resize(wxSize(30, 20)));
    const wxImage& image = edited.GetImage();
    ASSERT_EQ(image.GetSize(), wxSize(30, 20));
    for (int y = 0; y < 20; ++y)
    {
        for (int x = 0; x < 30; ++x)
        {
            const wxColour expected = x < 24 ? wxColour(x * 10, y * 10, 7) : TRANSPARENT_COLOUR;
            ASSERT_EQ(PixelOf(image, x, y), expected) << x << "," << y;
        }
    }
    EXPECT_FALSE(edited.IsModified());

    // A size with a zero or negative side is refused, and the 30 × 20 image stays.
    for (const wxSize bad : {wxSize(0, 10), wxSize(10, 0), wxSize(-3, 5)})
    {
        EXPECT_FALSE(edited.Resize(bad));
        EXPECT_EQ(edited.GetImage().GetSize(), wxSize(30, 20));
    }
}

TEST(EditedImageTest, ResizeOfAnEmptyImageMakesATransparentOne)
{
    EditedImage edited;
    // One zero side is enough to leave no image, so the resize below has no old cells to keep.
    edited.NewBlank(0, 5);
    EXPECT_FALSE(edited.HasImage());
    ASSERT_TRUE(edited.Resize(wxSize(4, 3)));
    ASSERT_EQ(edited.GetImage().GetSize(), wxSize(4, 3));
    EXPECT_EQ(PixelOf(edited.GetImage(), 3, 2), TRANSPARENT_COLOUR);
}

TEST(EditedImageTest, PaintResizeNewLoadAndSaveSetOrClearTheModifiedFlag)
{
    TempDir dir;
    const wxString file = dir.Path("saved.png");
    EditedImage edited;
    edited.NewBlank(24, 24);
    EXPECT_FALSE(edited.IsModified());

    ASSERT_TRUE(edited.PaintCell(0, 0, *wxWHITE));
    EXPECT_TRUE(edited.IsModified()) << "painting a cell its own colour still counts";
    // Resize leaves the flag as it finds it: still set here, still clear after the save in the
    // first test.
    edited.Resize(wxSize(10, 10));
    EXPECT_TRUE(edited.IsModified());

    // A failed save must keep the flag, or the unsaved changes would pass for saved.
    EXPECT_FALSE(edited.Save("/nonexistent-dir/x.png", wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(edited.IsModified());
    ASSERT_TRUE(edited.Save(file, wxBITMAP_TYPE_PNG));
    EXPECT_FALSE(edited.IsModified());

    // The saved file has white in this cell, so red tells the edited image from the loaded one.
    edited.PaintCell(1, 1, *wxRED);
    EXPECT_FALSE(edited.Load("/nonexistent-dir/x.png", wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(edited.IsModified());
    EXPECT_EQ(PixelOf(edited.GetImage(), 1, 1), *wxRED) << "a failed load leaves the image as it was";
    ASSERT_TRUE(edited.Load(file, wxBITMAP_TYPE_PNG));
    EXPECT_FALSE(edited.IsModified());
    EXPECT_EQ(PixelOf(edited.GetImage(), 1, 1), *wxWHITE);

    edited.PaintCell(1, 1, *wxRED);
    edited.NewBlank(5, 6);
    EXPECT_FALSE(edited.IsModified());
    EXPECT_EQ(edited.GetImage().GetSize(), wxSize(5, 6));

    edited.NewBlank(0, 0);
    EXPECT_FALSE(edited.Save(file, wxBITMAP_TYPE_PNG)) << "an empty image is never written";
}

TEST(EditedImageTest, CellsOutsideTheImageAreNotPainted)
{
    EditedImage edited;
    edited.NewBlank(3, 2);
    // One point just past each edge; (2, 1), painted below, is the last cell inside 3 × 2.
    for (const wxPoint outside : {wxPoint(-1, 0), wxPoint(0, -1), wxPoint(3, 0), wxPoint(0, 2)})
        EXPECT_FALSE(edited.PaintCell(outside.x, outside.y, *wxRED)) << outside.x << "," << outside.y;
    EXPECT_FALSE(edited.IsModified());
    EXPECT_TRUE(edited.PaintCell(2, 1, *wxRED));
    EXPECT_EQ(PixelOf(edited.GetImage(), 2, 1), *wxRED);
}

// A kept alpha channel must never hide what the user painted.
TEST(EditedImageTest, PaintedCellsOfAnImageWithAlphaAreOpaqueOrTransparent)
{
    // Alpha 100 is neither opaque nor transparent, so the image counts as having partial alpha
    // until every cell is painted.
    wxImage partial(3, 1);
    partial.SetAlpha();
    for (int x = 0; x < 3; ++x)
        partial.SetAlpha(x, 0, 100);
    TempDir dir;
    ASSERT_TRUE(ImageFile::Write(partial, dir.Path("partial.png"), wxBITMAP_TYPE_PNG));
    EditedImage edited;
    ASSERT_TRUE(edited.Load(dir.Path("partial.png"), wxBITMAP_TYPE_PNG));
    // The loop reads each painted cell through this reference, so it relies on GetImage giving the
    // edited image itself, not a copy.
    const wxImage& image = edited.GetImage();
    EXPECT_TRUE(edited.HasPartialAlpha());

    const struct
    {
        // Only the exact transparent colour gives alpha 0: with blue at 254 instead of 255 the
        // cell is opaque.
        wxColour colour;
        unsigned char alpha;
    } rows[] = {
        {*wxRED, wxIMAGE_ALPHA_OPAQUE},
        {TRANSPARENT_COLOUR, wxIMAGE_ALPHA_TRANSPARENT},
        {wxColour(255, 0, 254), wxIMAGE_ALPHA_OPAQUE},
    };
    for (int x = 0; x < 3; ++x)
    {
        ASSERT_TRUE(edited.PaintCell(x, 0, rows[x].colour));
        EXPECT_EQ(PixelOf(image, x, 0), rows[x].colour) << x;
        EXPECT_EQ(image.GetAlpha(x, 0), rows[x].alpha) << x;
    }
    // The three cells now have alpha 255, 0 and 255, with nothing in between.
    EXPECT_FALSE(edited.HasPartialAlpha());
}
