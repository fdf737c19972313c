/*
 * Checks a drawing helper over a device context: how its codes become pens, brushes and draw
 * modes, and which pixels its shapes set. Each test starts with a new Painter on a memory DC over
 * a 40 by 40 bitmap. Settings are read back from the painter's members and from the DC. Shapes are
 * judged by their pixels, for which a test first selects wxNullBitmap to release the bitmap from
 * the DC and then converts it to an image.
 */
#include "Fixtures.h"
#include "Session.h"

#include "canvas/Painter.h"

#include <wx/dcmemory.h>

namespace {

// The order of the members matters: the DC is built on the bitmap and the painter on the DC, and
// they are destroyed the other way round.
class PainterTest : public ::testing::Test
{
protected:
    wxBitmap bitmap{40, 40, 24};
    wxMemoryDC dc{bitmap};
    Painter painter{&dc};
};

} // namespace

TEST_F(PainterTest, ResetGivesTheDefaults)
{
    // Colour, line, fill and mode are first moved off their defaults, so a Reset that did nothing
    // would fail below.
    painter.SetColour(*wxRED);
    painter.SetLineStyle(3, Painter::LINE_LONG_DASH, Painter::END_ROUND, Painter::JOIN_BEVEL);
    painter.SetFillStyle(Painter::FILL_CROSS);
    painter.SetDrawMode(Painter::MODE_XOR);
    painter.Reset();
    EXPECT_EQ(painter.colour, *wxBLACK);
    EXPECT_EQ(painter.backgroundColour, *wxWHITE);
    // The DC is checked next to the painter's members, as the two hold the state separately and
    // could drift apart.
    EXPECT_EQ(dc.GetTextForeground(), *wxBLACK);
    EXPECT_EQ(dc.GetTextBackground(), *wxWHITE);
    EXPECT_EQ(painter.font.GetPointSize(), 10);
    EXPECT_EQ(painter.font.GetFamily(), wxFONTFAMILY_SWISS);
    EXPECT_EQ(painter.drawMode, Painter::MODE_COPY);
    EXPECT_EQ(dc.GetLogicalFunction(), wxCOPY);
    EXPECT_EQ(painter.lineWidth, 1);
    EXPECT_EQ(painter.pen.GetStyle(), wxPENSTYLE_SOLID);
    EXPECT_EQ(painter.pen.GetCap(), wxCAP_BUTT);
    EXPECT_EQ(painter.pen.GetJoin(), wxJOIN_MITER);
    EXPECT_EQ(painter.brush.GetStyle(), wxBRUSHSTYLE_SOLID);
    // Reset restores the styles but keeps the painter on the same DC.
    EXPECT_EQ(painter.dc, &dc);
}

// The codes the view draws with, and the rule for every code the list does
// not name: the solid line, the flat end, the mitred join and the solid fill.
TEST_F(PainterTest, StyleCodesTheViewUsesAndTheFallbackForOthers)
{
    // The four codes handed to the setters, then the wx styles that the pen and brush must have as
    // a result.
    struct Row
    {
        const char* what;
        int line, end, join, fill;
        wxPenStyle penStyle;
        wxPenCap cap;
        wxPenJoin penJoin;
        wxBrushStyle brushStyle;
    };
    // The row with codes of another kind passes an end code as the line, a join code as the end,
    // and so on. A code that one setter knows must still fall back in another.
    const Row rows[] = {
        {"the view's outlines", Painter::LINE_SOLID, Painter::END_FLAT, Painter::JOIN_MITRE, Painter::FILL_NONE,
         wxPENSTYLE_SOLID, wxCAP_BUTT, wxJOIN_MITER, wxBRUSHSTYLE_TRANSPARENT},
        {"the view's fills", Painter::LINE_SOLID, Painter::END_FLAT, Painter::JOIN_MITRE, Painter::FILL_SOLID,
         wxPENSTYLE_SOLID, wxCAP_BUTT, wxJOIN_MITER, wxBRUSHSTYLE_SOLID},
        {"codes below the list", -1, -1, -1, -1, wxPENSTYLE_SOLID, wxCAP_BUTT, wxJOIN_MITER, wxBRUSHSTYLE_SOLID},
        {"codes of another kind", Painter::END_ROUND, Painter::JOIN_ROUND, Painter::FILL_CROSS, Painter::END_ROUND,
         wxPENSTYLE_SOLID, wxCAP_BUTT, wxJOIN_MITER, wxBRUSHSTYLE_SOLID},
        {"codes past the list", 16, 16, 16, 16, wxPENSTYLE_SOLID, wxCAP_BUTT, wxJOIN_MITER, wxBRUSHSTYLE_SOLID},
        {"named other styles", Painter::LINE_LONG_DASH, Painter::END_ROUND, Painter::JOIN_BEVEL, Painter::FILL_CROSS,
         wxPENSTYLE_LONG_DASH, wxCAP_ROUND, wxJOIN_BEVEL, wxBRUSHSTYLE_CROSS_HATCH},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        painter.SetLineStyle(2, row.line, row.end, row.join);
        painter.SetFillStyle(row.fill);
        EXPECT_EQ(painter.pen.GetStyle(), row.penStyle);
        EXPECT_EQ(painter.pen.GetCap(), row.cap);
        EXPECT_EQ(painter.pen.GetJoin(), row.penJoin);
        EXPECT_EQ(painter.pen.GetWidth(), 2);
        EXPECT_EQ(painter.brush.GetStyle(), row.brushStyle);
        // Only the pen and brush fall back. After a line code of -1 the pen is solid while
        // lineStyle still reads -1.
        EXPECT_EQ(painter.lineStyle, row.line) << "the code itself is kept";
        EXPECT_EQ(painter.fillStyle, row.fill);
    }
}

TEST_F(PainterTest, AnUnfilledRectangleIsOnlyItsOutline)
{
    // The background is painted with the solid fill a new painter starts with, so white pixels
    // later on mean that nothing was drawn over them.
    painter.SetColour(*wxWHITE);
    painter.DrawRect(0, 0, 40, 40);
    painter.SetColour(*wxBLACK);
    painter.SetFillStyle(Painter::FILL_NONE);
    // The last two arguments are a size: from 5, a width of 15 covers 5 to 19. So (19, 19) is the
    // far corner of the outline and (20, 20) lies just outside.
    painter.DrawRect(5, 5, 15, 15);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(PixelOf(image, 5, 5), *wxBLACK);
    EXPECT_EQ(PixelOf(image, 19, 19), *wxBLACK);
    EXPECT_EQ(PixelOf(image, 12, 12), *wxWHITE);
    EXPECT_EQ(PixelOf(image, 20, 20), *wxWHITE);
}

TEST_F(PainterTest, DrawModesApplyAndUnknownOnesAreOnlyStored)
{
    painter.SetDrawMode(Painter::MODE_INVERT);
    EXPECT_EQ(dc.GetLogicalFunction(), wxINVERT);
    painter.SetDrawMode(Painter::MODE_XOR);
    EXPECT_EQ(dc.GetLogicalFunction(), wxXOR);
    // 7 is not a known mode. XOR is set just before it, so a DC that still reports XOR was left
    // alone, while a fall back to copy would show as wxCOPY.
    painter.SetDrawMode(7);
    EXPECT_EQ(painter.drawMode, 7);
    EXPECT_EQ(dc.GetLogicalFunction(), wxXOR);
    painter.SetDrawMode(Painter::MODE_COPY);
    EXPECT_EQ(dc.GetLogicalFunction(), wxCOPY);
}

TEST_F(PainterTest, ColourFontsAndShapesReachTheDeviceContext)
{
    painter.SetFixedFont();
    EXPECT_EQ(dc.GetFont().GetFamily(), wxFONTFAMILY_TELETYPE);
    painter.SetNormalFont();
    EXPECT_EQ(dc.GetFont().GetFamily(), wxFONTFAMILY_SWISS);
    painter.SetBackgroundColour(*wxGREEN);
    EXPECT_EQ(dc.GetTextBackground(), *wxGREEN);

    painter.SetColour(*wxWHITE);
    painter.DrawRect(0, 0, 40, 40);
    painter.SetColour(wxColour(200, 0, 0));
    painter.DrawRect(2, 2, 5, 5);
    painter.SetColour(wxColour(0, 0, 200));
    painter.DrawPoint(20, 20);
    painter.SetColour(wxColour(0, 150, 0));
    painter.DrawLine(0, 30, 40, 30);
    // The DC's text colour follows the last SetColour, here the one for the line.
    EXPECT_EQ(dc.GetTextForeground(), wxColour(0, 150, 0));
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    auto at = [&](int x, int y) { return PixelOf(image, x, y); };
    // The square starts at 2 and is 5 wide, so it ends at 6 and (7, 7) is still white. The point
    // must not spread to its neighbour at (21, 20). The line is sampled at x = 10, away from its
    // ends.
    EXPECT_EQ(at(2, 2), wxColour(200, 0, 0));
    EXPECT_EQ(at(6, 6), wxColour(200, 0, 0));
    EXPECT_EQ(at(7, 7), *wxWHITE);
    EXPECT_EQ(at(20, 20), wxColour(0, 0, 200));
    EXPECT_EQ(at(21, 20), *wxWHITE);
    EXPECT_EQ(at(10, 30), wxColour(0, 150, 0));
}
