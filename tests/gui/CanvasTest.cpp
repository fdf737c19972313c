#include "Fixtures.h"
#include "Session.h"

#include "canvas/ImageCanvas.h"

using CanvasTest = GuiTest;

TEST_F(CanvasTest, SettingsCopyInAndOut)
{
    Session session;
    ImageCanvas* canvas = session.Frame()->GetCanvas();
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

// The model's own table is tested without a window; here, what the canvas adds.
TEST_F(CanvasTest, OnlyAPaintedCellSetsTheModifiedFlag)
{
    Session session;
    ImageCanvas* canvas = session.Frame()->GetCanvas();
    canvas->ZoomIn();
    canvas->ZoomOut();
    CanvasSettings settings;
    canvas->GetSettings(&settings);
    canvas->SetSettings(settings, true);
    canvas->Redraw();
    EXPECT_FALSE(canvas->IsModified());

    canvas->SetPixel(24, 0, *wxRED);
    EXPECT_FALSE(canvas->IsModified()) << "a cell outside the image";
    canvas->SetPixel(0, 0, *wxRED);
    EXPECT_TRUE(canvas->IsModified());
    canvas->NewBlankImage(5, 6);
    EXPECT_FALSE(canvas->IsModified());
    EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(5, 6));

    // A resize changes the image, keeping its top-left cells, and leaves the
    // modified flag as it was: the title keeps its marker either way.
    canvas->ResizeImage(wxSize(0, 4));
    EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(5, 6)) << "a size refused";
    canvas->ResizeImage(wxSize(8, 2));
    EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(8, 2));
    EXPECT_EQ(PixelOf(canvas->GetImage(), 4, 1), *wxWHITE) << "a cell kept";
    EXPECT_EQ(PixelOf(canvas->GetImage(), 7, 0), wxColour(255, 0, 255)) << "a new cell, transparent";
    EXPECT_FALSE(canvas->IsModified());
    canvas->SetPixel(1, 1, *wxRED);
    canvas->ResizeImage(wxSize(3, 3));
    EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(3, 3));
    EXPECT_EQ(PixelOf(canvas->GetImage(), 1, 1), *wxRED);
    EXPECT_TRUE(canvas->IsModified());
}
