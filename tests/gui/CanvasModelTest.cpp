/*
 * Puts the canvas of a fresh session's frame through resizes, settings exchanges, painting, saving
 * and loading, and checks what each does to the image and the modified flag. Pixels are either
 * written straight into the image, which goes round the canvas, or painted with SetPixel, which
 * sets the flag. The flag test is one long sequence: every step starts from the state the step
 * before it left, so its order matters.
 */
#include "Fixtures.h"
#include "Session.h"

#include "canvas/ImageCanvas.h"
#include "support/TempDir.h"

#include <wx/filename.h>

using CanvasModelTest = GuiTest;

TEST_F(CanvasModelTest, ResizeKeepsTopLeftAndFillsNewCellsWithTransparent)
{
    Session session;
    ImageCanvas* canvas = session.Frame()->m_canvas;
    // Gives every cell a colour of its own, so a shifted or transposed copy would show. The
    // largest value is 23 * 10 = 230, which still fits a byte.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            canvas->GetImage().SetRGB(x, y, x * 10, y * 10, 7);
    // Grows the width and cuts the height in one call: columns 24 to 29 are new, rows 20 to 23 are
    // lost.
    canvas->ResizeImage(wxSize(30, 20));
    const wxImage& image = canvas->GetImage();
    ASSERT_EQ(image.GetSize(), wxSize(30, 20));
    for (int y = 0; y < 20; ++y)
    {
        for (int x = 0; x < 30; ++x)
        {
            const wxColour expected = x < 24 ? wxColour(x * 10, y * 10, 7) : wxColour(255, 0, 255);
            ASSERT_EQ(PixelOf(image, x, y), expected) << x << "," << y;
        }
    }
    EXPECT_FALSE(canvas->IsModified());

    for (const wxSize bad : {wxSize(0, 10), wxSize(10, 0), wxSize(-3, 5)})
    {
        canvas->ResizeImage(bad);
        EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(30, 20));
    }
}

TEST_F(CanvasModelTest, ResizeOfAnEmptyImageMakesATransparentOne)
{
    Session session;
    ImageCanvas* canvas = session.Frame()->m_canvas;
    // An image without any pixel data, so the resize has nothing to copy from.
    canvas->GetImage() = wxImage();
    canvas->ResizeImage(wxSize(4, 3));
    ASSERT_EQ(canvas->GetImage().GetSize(), wxSize(4, 3));
    EXPECT_EQ(PixelOf(canvas->GetImage(), 3, 2), wxColour(255, 0, 255));
}

TEST_F(CanvasModelTest, SettingsCopyInAndOut)
{
    Session session;
    ImageCanvas* canvas = session.Frame()->m_canvas;
    // No record to copy into: nothing happens, and no toolkit assertion (which fails the test).
    canvas->GetSettings(nullptr);
    CanvasSettings settings;
    canvas->GetSettings(&settings);
    EXPECT_EQ(settings.pixelSize, 10);
    EXPECT_TRUE(settings.showGrid);
    EXPECT_EQ(settings.originX, 5);
    EXPECT_EQ(settings.originY, 30);
    EXPECT_EQ(settings.viewWidth, canvas->GetClientSize().GetWidth());
    EXPECT_EQ(settings.viewHeight, canvas->GetClientSize().GetHeight());
    settings.originX = 40;
    settings.pixelSize = 3;
    canvas->SetSettings(settings, false);
    CanvasSettings back;
    canvas->GetSettings(&back);
    EXPECT_EQ(back.originX, 40);
    EXPECT_EQ(back.pixelSize, 3);
}

TEST_F(CanvasModelTest, ModifiedFlagFollowsItsTable)
{
    Session session;
    ImageCanvas* canvas = session.Frame()->m_canvas;
    TempDir dir;
    const wxString file = dir.Path("saved.png");
    EXPECT_FALSE(canvas->IsModified());

    canvas->SetPixel(0, 0, *wxWHITE);
    EXPECT_TRUE(canvas->IsModified()) << "painting a cell its own colour still counts";
    // None of the resize, the zoom or the settings may clear a flag that is already set.
    canvas->ResizeImage(wxSize(10, 10));
    canvas->ZoomIn();
    CanvasSettings settings;
    canvas->GetSettings(&settings);
    canvas->SetSettings(settings, true);
    EXPECT_TRUE(canvas->IsModified());

    // A failed save must leave the flag set, as the changes are still only in memory.
    EXPECT_FALSE(canvas->SaveImageFile("/nonexistent-dir/x.png", wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(canvas->IsModified());
    ASSERT_TRUE(canvas->SaveImageFile(file, wxBITMAP_TYPE_PNG));
    EXPECT_FALSE(canvas->IsModified());

    // The save cleared the flag; painting sets it again, so the failed load has something to
    // preserve.
    canvas->SetPixel(1, 1, *wxRED);
    EXPECT_FALSE(canvas->LoadImageFile("/nonexistent-dir/x.png", wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(canvas->IsModified());
    ASSERT_TRUE(canvas->LoadImageFile(file, wxBITMAP_TYPE_PNG));
    EXPECT_FALSE(canvas->IsModified());

    canvas->SetPixel(1, 1, *wxRED);
    canvas->NewBlankImage(5, 6);
    EXPECT_FALSE(canvas->IsModified());
    EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(5, 6));
}
