/*
 * Draws the canvas into an image, compares it pixel by pixel with a reference drawing, and checks
 * fixed points of the grid, the swatches and the text. A view comes from the canvas itself, from a
 * renderer drawing on a device context, or from the reference code. All three read the image and
 * settings the canvas holds at that moment, so a test sets these first and takes its pictures
 * afterwards.
 */
#include "Fixtures.h"
#include "Session.h"

#include "canvas/ImageCanvas.h"
#include "canvas/Painter.h"
#include "canvas/ViewRenderer.h"
#include "support/ReferenceView.h"
#include "support/ShownImage.h"
#include "support/ViewSettings.h"

#include <wx/dcmemory.h>

#include <algorithm>

namespace {

// Green is neither the white of the view nor the black of its lines, so a spot left unpainted
// fails the checks for either.
const wxColour BACKGROUND = *wxGREEN;

/// A view rendered over green at a display scale, read back as an image in device pixels.
wxImage Render(const wxSize& size, const std::function<void(wxDC&)>& draw, int scale = 1)
{
    return RenderToImage(size, BACKGROUND, draw, scale);
}

/// The first differing pixel, or an empty string when the two are identical.
std::string FirstDifference(const wxImage& a, const wxImage& b)
{
    // Must come first: the comparison below reads as many bytes from b as a has.
    if (a.GetSize() != b.GetSize())
        return "sizes differ";
    if (std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData()))
        return "";
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (PixelOf(a, x, y) != PixelOf(b, x, y))
                return wxString::Format("(%d, %d): %s vs %s", x, y, PixelOf(a, x, y).GetAsString(wxC2S_HTML_SYNTAX),
                                        PixelOf(b, x, y).GetAsString(wxC2S_HTML_SYNTAX))
                    .ToStdString();
    return "";
}

// Gives neighbouring pixels different colours, so that a view shifted by one cell shows up as a
// difference: (0, 0) is (0, 0, 90), (1, 0) is (37, 5, 90) and (0, 1) is (11, 71, 90). The mask
// keeps each channel within 0 to 255.
wxImage PatternImage(int width, int height)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, (x * 37 + y * 11) & 255, (x * 5 + y * 71) & 255, (x * y * 13 + 90) & 255);
    return image;
}

class RenderTest : public SessionTest
{
protected:
    void Use(const wxImage& image, int pixelSize, bool grid, const wxSize& view)
    {
        ShowImage(*canvas, image);
        SetViewSettings(*canvas, pixelSize, grid, view);
    }
    wxImage Fast(const wxSize& size, int scale = 1)
    {
        CanvasSettings settings;
        canvas->GetSettings(&settings);
        return Render(size, [&](wxDC& dc) { canvas->DrawView(dc, settings); }, scale);
    }
    /// Every shape through the device context, as on a printer page.
    wxImage ThroughTheContext(const wxSize& size)
    {
        CanvasSettings settings;
        canvas->GetSettings(&settings);
        ViewRenderer renderer(false);
        // The canvas supplies the first two colours; the magenta is the transparent swatch, the
        // same colour the swatch test below finds in the canvas's own drawing.
        const Swatches swatches{canvas->GetPrimaryColour(), canvas->GetSecondaryColour(), wxColour(255, 0, 255)};
        return Render(size, [&](wxDC& dc) {
            Painter painter(&dc);
            renderer.DrawView(painter, canvas->GetImage(), settings, swatches);
        });
    }
    wxImage Reference(const wxSize& size, int scale = 1)
    {
        CanvasSettings settings;
        canvas->GetSettings(&settings);
        return ReferenceViewAt(scale, size, BACKGROUND, canvas->GetImage(), settings, canvas->GetPrimaryColour(),
                               canvas->GetSecondaryColour());
    }
};

} // namespace

// At scale 2, every pixel of the reference view is 2 × 2 device pixels and
// its text is the toolkit's at the device resolution. A printer page has no
// content scale: the way through the context is compared at scale 1.
TEST_F(RenderTest, DrawingOnlyWhatShowsMatchesDrawingEveryCell)
{
    // With two scales, five cell sizes and the grid on or off these make 400 views. They go from a
    // 2 × 2 image that even the 40 × 33 window shows whole to 300 cells of 20 pixels, 6000 pixels
    // wide.
    const wxSize images[] = {{2, 2}, {24, 24}, {7, 3}, {61, 45}, {300, 260}};
    const wxSize windows[] = {{670, 600}, {183, 97}, {1, 1}, {40, 33}};
    for (int scale : {1, 2})
    {
        for (const wxSize& imageSize : images)
        {
            const wxImage image = PatternImage(imageSize.x, imageSize.y);
            for (int pixelSize : {1, 2, 3, 10, 20})
            {
                for (bool grid : {true, false})
                {
                    for (const wxSize& window : windows)
                    {
                        SCOPED_TRACE(wxString::Format("scale %d image %dx%d cell %d grid %d window %dx%d", scale,
                                                      imageSize.x, imageSize.y, pixelSize, grid, window.x, window.y)
                                         .ToStdString());
                        Use(image, pixelSize, grid, window);
                        const wxImage reference = Reference(window, scale);
                        ASSERT_EQ(FirstDifference(Fast(window, scale), reference), "") << "into the pixels";
                        if (scale == 1)
                        {
                            ASSERT_EQ(FirstDifference(ThroughTheContext(window), reference), "") << "through the context";
                        }
                    }
                }
            }
        }
    }
}

// Cells of 10 pixels share their border lines: column n has its line at x = 5 + 10n and its colour
// in the nine pixels after it. One more line closes the right side, which makes 4 × 10 + 1 = 41.
TEST_F(RenderTest, GridGeometryOfAFourByTwoImage)
{
    wxImage image(4, 2);
    image.SetRGB(wxRect(0, 0, 4, 2), 255, 255, 255);
    Use(image, 10, true, wxSize(200, 100));
    const wxImage view = Fast(wxSize(200, 100));
    // Outer frame 41 × 21 at (5, 30): its right edge at x = 45, bottom at y = 50.
    for (int x = 5; x <= 45; ++x)
    {
        EXPECT_EQ(PixelOf(view, x, 30), *wxBLACK) << x;
        EXPECT_EQ(PixelOf(view, x, 50), *wxBLACK) << x;
        EXPECT_EQ(PixelOf(view, x, 40), *wxBLACK) << x;
    }
    for (int y = 30; y <= 50; ++y)
        for (int x : {5, 15, 25, 35, 45})
            EXPECT_EQ(PixelOf(view, x, y), *wxBLACK) << x << "," << y;
    // Inside each cell 9 × 9 pixels keep the cell's colour.
    EXPECT_EQ(PixelOf(view, 6, 31), *wxWHITE);
    // The first cell fills x from 6 to 14 and y from 31 to 39; the last one, checked next, ends at
    // (44, 49), just inside the frame's corner at (45, 50).
    EXPECT_EQ(PixelOf(view, 14, 39), *wxWHITE);
    EXPECT_EQ(PixelOf(view, 44, 49), *wxWHITE);
    EXPECT_EQ(PixelOf(view, 46, 45), *wxWHITE) << "nothing right of the frame";
    EXPECT_EQ(PixelOf(view, 20, 51), *wxWHITE) << "nothing below the frame";
}

// Cells of 1 or 2 pixels get no lines even with the grid switched on, and no closing line adds a
// pixel. At size 2 the red pixel (1, 1) covers x 7 to 8 and y 32 to 33, and the image ends before
// x = 11 and y = 34.
TEST_F(RenderTest, SmallCellsHaveNoGridAndExactSquares)
{
    wxImage image(3, 2);
    image.SetRGB(wxRect(0, 0, 3, 2), 10, 200, 30);
    image.SetRGB(1, 1, 250, 0, 0);
    for (int pixelSize : {1, 2})
    {
        Use(image, pixelSize, true, wxSize(100, 60));
        const wxImage view = Fast(wxSize(100, 60));
        EXPECT_EQ(PixelOf(view, 5, 30), wxColour(10, 200, 30));
        EXPECT_EQ(PixelOf(view, 5 + pixelSize, 30 + pixelSize), wxColour(250, 0, 0));
        EXPECT_EQ(PixelOf(view, 5 + 2 * pixelSize - 1, 30 + 2 * pixelSize - 1), wxColour(250, 0, 0));
        EXPECT_EQ(PixelOf(view, 5 + 3 * pixelSize, 30), *wxWHITE);
        EXPECT_EQ(PixelOf(view, 5, 30 + 2 * pixelSize), *wxWHITE);
    }
    Use(image, 3, true, wxSize(100, 60));
    EXPECT_EQ(PixelOf(Fast(wxSize(100, 60)), 5, 30), *wxBLACK) << "the grid starts at cell size 3";
}

// The swatches are squares of 15 pixels whose left edges lie 20 apart, at x = 5, 25 and 45, so the
// last one covers 45 to 59 and x = 60 is white again.
TEST_F(RenderTest, SwatchesShowTheColoursAndTheTransparentOne)
{
    Use(PatternImage(24, 24), 10, true, wxSize(670, 600));
    const wxImage view = Fast(wxSize(670, 600));
    EXPECT_EQ(PixelOf(view, 0, 0), *wxWHITE);
    EXPECT_EQ(PixelOf(view, 5, 5), *wxBLACK) << "frame of the primary swatch";
    EXPECT_EQ(PixelOf(view, 12, 12), *wxBLUE);
    EXPECT_EQ(PixelOf(view, 19, 19), *wxBLACK);
    EXPECT_EQ(PixelOf(view, 25, 5), *wxBLACK) << "frame of the secondary swatch";
    EXPECT_EQ(PixelOf(view, 32, 12), wxColour(192, 192, 192));
    EXPECT_EQ(PixelOf(view, 45, 5), wxColour(255, 0, 255)) << "the transparent swatch has no frame";
    EXPECT_EQ(PixelOf(view, 59, 19), wxColour(255, 0, 255));
    EXPECT_EQ(PixelOf(view, 60, 12), *wxWHITE);
    // The exact shape of the letters depends on the font, so this counts dark pixels in a band
    // right of the swatches and above the image, which starts at y = 30.
    int dark = 0;
    for (int y = 5; y < 20; ++y)
        for (int x = 65; x < 400; ++x)
            dark += PixelOf(view, x, y).Red() < 128;
    EXPECT_GT(dark, 100) << "the status text is drawn";
}

TEST_F(RenderTest, AnEmptyImageShowsOnlyItsText)
{
    canvas->NewBlankImage(0, 0);
    const wxImage view = Fast(wxSize(300, 200));
    int dark = 0;
    wxRect darkArea;
    for (int y = 0; y < 200; ++y)
    {
        for (int x = 0; x < 300; ++x)
        {
            if (PixelOf(view, x, y).Red() < 128)
            {
                // The first dark pixel finds dark at 0 and starts the area; each later one widens
                // it to their common bounds.
                darkArea = dark++ ? darkArea.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_GT(dark, 30);
    EXPECT_GE(darkArea.x, 10);
    EXPECT_GE(darkArea.y, 10);
    EXPECT_LT(darkArea.y, 30);
    EXPECT_EQ(PixelOf(view, 12, 12), *wxWHITE) << "no swatch";
    EXPECT_EQ(FirstDifference(view, Reference(wxSize(300, 200))), "");
}

TEST_F(RenderTest, APrinterLikeAreaDrawsTheWholeImageBeyondTheView)
{
    // A page keeps drawing cells outside its small white view area.
    Use(PatternImage(150, 120), 1, true, wxSize(100, 100));
    const wxImage page = Fast(wxSize(400, 300));
    // The last pixel lands at (154, 149), outside the 100 × 100 view set above. Its pattern colour
    // works out as (166, 234, 193): the red sum 6822, for instance, leaves 166 after 26 × 256.
    EXPECT_EQ(PixelOf(page, 5 + 149, 30 + 119), wxColour((149 * 37 + 119 * 11) & 255, (149 * 5 + 119 * 71) & 255,
                                                    (149 * 119 * 13 + 90) & 255));
    EXPECT_EQ(FirstDifference(page, Reference(wxSize(400, 300))), "");
}
