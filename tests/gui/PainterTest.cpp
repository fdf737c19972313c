#include "Fixtures.h"
#include "Session.h"

#include "canvas/Painter.h"

#include <wx/dcmemory.h>

namespace {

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
    painter.SetColour(*wxRED);
    painter.SetLineStyle(3, Painter::LINE_LONG_DASH, Painter::END_ROUND, Painter::JOIN_BEVEL);
    painter.SetFillStyle(Painter::FILL_CROSS);
    painter.SetDrawMode(Painter::MODE_XOR);
    painter.Reset();
    EXPECT_EQ(painter.colour, *wxBLACK);
    EXPECT_EQ(painter.backgroundColour, *wxWHITE);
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
    EXPECT_EQ(painter.dc, &dc);
}

TEST_F(PainterTest, StyleCodesMapToTheToolkitsStyles)
{
    const std::pair<int, wxPenStyle> lines[] = {{0, wxPENSTYLE_SOLID}, {1, wxPENSTYLE_SHORT_DASH},
                                                {2, wxPENSTYLE_LONG_DASH}, {7, wxPENSTYLE_SOLID}, {-1, wxPENSTYLE_SOLID}};
    for (const auto& c : lines)
    {
        painter.SetLineStyle(2, c.first, Painter::END_FLAT, Painter::JOIN_MITRE);
        EXPECT_EQ(painter.pen.GetStyle(), c.second) << c.first;
        EXPECT_EQ(painter.lineStyle, c.first);
        EXPECT_EQ(painter.pen.GetWidth(), 2);
    }
    const std::pair<int, wxPenCap> ends[] = {{3, wxCAP_BUTT}, {4, wxCAP_ROUND}, {5, wxCAP_PROJECTING}, {0, wxCAP_BUTT}};
    for (const auto& c : ends)
    {
        painter.SetLineStyle(1, 0, c.first, Painter::JOIN_MITRE);
        EXPECT_EQ(painter.pen.GetCap(), c.second) << c.first;
    }
    const std::pair<int, wxPenJoin> joins[] = {{6, wxJOIN_MITER}, {7, wxJOIN_ROUND}, {8, wxJOIN_BEVEL}, {99, wxJOIN_MITER}};
    for (const auto& c : joins)
    {
        painter.SetLineStyle(1, 0, Painter::END_FLAT, c.first);
        EXPECT_EQ(painter.pen.GetJoin(), c.second) << c.first;
    }
    const std::pair<int, wxBrushStyle> fills[] = {
        {0, wxBRUSHSTYLE_SOLID},           {9, wxBRUSHSTYLE_TRANSPARENT},     {10, wxBRUSHSTYLE_BDIAGONAL_HATCH},
        {11, wxBRUSHSTYLE_CROSSDIAG_HATCH}, {12, wxBRUSHSTYLE_FDIAGONAL_HATCH}, {13, wxBRUSHSTYLE_CROSS_HATCH},
        {14, wxBRUSHSTYLE_HORIZONTAL_HATCH}, {15, wxBRUSHSTYLE_VERTICAL_HATCH}, {3, wxBRUSHSTYLE_SOLID},
        {16, wxBRUSHSTYLE_SOLID}};
    for (const auto& c : fills)
    {
        painter.SetFillStyle(c.first);
        EXPECT_EQ(painter.brush.GetStyle(), c.second) << c.first;
        EXPECT_EQ(painter.fillStyle, c.first);
    }
}

TEST_F(PainterTest, DrawModesApplyAndUnknownOnesAreOnlyStored)
{
    painter.SetDrawMode(Painter::MODE_INVERT);
    EXPECT_EQ(dc.GetLogicalFunction(), wxINVERT);
    painter.SetDrawMode(Painter::MODE_XOR);
    EXPECT_EQ(dc.GetLogicalFunction(), wxXOR);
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
    EXPECT_EQ(dc.GetTextForeground(), wxColour(0, 150, 0));
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    auto at = [&](int x, int y) { return PixelOf(image, x, y); };
    EXPECT_EQ(at(2, 2), wxColour(200, 0, 0));
    EXPECT_EQ(at(6, 6), wxColour(200, 0, 0));
    EXPECT_EQ(at(7, 7), *wxWHITE);
    EXPECT_EQ(at(20, 20), wxColour(0, 0, 200));
    EXPECT_EQ(at(21, 20), *wxWHITE);
    EXPECT_EQ(at(10, 30), wxColour(0, 150, 0));
}
