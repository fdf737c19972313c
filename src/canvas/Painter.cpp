/*
 * Draws on a device context with one current colour, font, line style and fill style, given as the
 * class's own integer codes and translated here to the toolkit's. Text colours, font and draw mode
 * go to the context as soon as they are set. Line and fill settings gather in a pen and a brush,
 * which reach the context only when a shape is drawn. Attaching a context resets this state, so
 * settings meant for it come afterwards.
 */
#include "canvas/Painter.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

namespace {

// A code not listed gives a solid line; the other translations likewise fall back to a plain
// default.
wxPenStyle PenStyleFor(int code)
{
    switch (code)
    {
    case Painter::LINE_SHORT_DASH:
        return wxPENSTYLE_SHORT_DASH;
    case Painter::LINE_LONG_DASH:
        return wxPENSTYLE_LONG_DASH;
    default:
        return wxPENSTYLE_SOLID;
    }
}

wxPenCap PenCapFor(int code)
{
    switch (code)
    {
    case Painter::END_ROUND:
        return wxCAP_ROUND;
    case Painter::END_PROJECTING:
        return wxCAP_PROJECTING;
    default:
        return wxCAP_BUTT;
    }
}

wxPenJoin PenJoinFor(int code)
{
    switch (code)
    {
    case Painter::JOIN_ROUND:
        return wxJOIN_ROUND;
    case Painter::JOIN_BEVEL:
        return wxJOIN_BEVEL;
    default:
        return wxJOIN_MITER;
    }
}

wxBrushStyle BrushStyleFor(int code)
{
    switch (code)
    {
    case Painter::FILL_NONE:
        return wxBRUSHSTYLE_TRANSPARENT;
    case Painter::FILL_BDIAGONAL:
        return wxBRUSHSTYLE_BDIAGONAL_HATCH;
    case Painter::FILL_CROSSDIAG:
        return wxBRUSHSTYLE_CROSSDIAG_HATCH;
    case Painter::FILL_FDIAGONAL:
        return wxBRUSHSTYLE_FDIAGONAL_HATCH;
    case Painter::FILL_CROSS:
        return wxBRUSHSTYLE_CROSS_HATCH;
    case Painter::FILL_HORIZONTAL:
        return wxBRUSHSTYLE_HORIZONTAL_HATCH;
    case Painter::FILL_VERTICAL:
        return wxBRUSHSTYLE_VERTICAL_HATCH;
    default:
        return wxBRUSHSTYLE_SOLID;
    }
}

} // namespace

Painter::Painter(wxDC* target)
    : drawMode(MODE_COPY),
      lineWidth(1),
      lineStyle(LINE_SOLID),
      lineCap(END_FLAT),
      lineJoin(JOIN_MITRE),
      fillStyle(FILL_SOLID),
      dc(nullptr)
{
    // Passes the starting values on to the context, which the initialisers alone do not touch.
    SetDC(target);
}

// The target must not be null, since Reset uses it at once. BackBuffer::Replace picks its fixed
// font after construction because this puts the normal one back.
void Painter::SetDC(wxDC* target)
{
    dc = target;
    Reset();
}

// Clipping is not part of this state and stays as it was.
void Painter::Reset()
{
    SetColour(*wxBLACK);
    SetBackgroundColour(*wxWHITE);
    SetNormalFont();
    SetDrawMode(MODE_COPY);
    SetLineStyle(1, LINE_SOLID, END_FLAT, JOIN_MITRE);
    SetFillStyle(FILL_SOLID);
}

// One colour serves lines, fills and text; the pen's width and the brush's style are kept.
void Painter::SetColour(const wxColour& newColour)
{
    colour = newColour;
    pen.SetColour(colour);
    brush.SetColour(colour);
    dc->SetTextForeground(colour);
}

void Painter::SetBackgroundColour(const wxColour& newColour)
{
    backgroundColour = newColour;
    dc->SetTextBackground(backgroundColour);
}

void Painter::SetFont(const wxFont& newFont)
{
    font = newFont;
    dc->SetFont(font);
}

void Painter::SetNormalFont()
{
    SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "", wxFONTENCODING_DEFAULT));
}

void Painter::SetFixedFont()
{
    SetFont(wxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "", wxFONTENCODING_DEFAULT));
}

void Painter::SetDrawMode(int mode)
{
    drawMode = mode;
    switch (mode)
    {
    case MODE_COPY:
        dc->SetLogicalFunction(wxCOPY);
        break;
    case MODE_INVERT:
        dc->SetLogicalFunction(wxINVERT);
        break;
    case MODE_XOR:
        dc->SetLogicalFunction(wxXOR);
        break;
    // An unknown mode is recorded, but the context keeps its previous function.
    default:
        break;
    }
}

void Painter::SetLineStyle(int width, int style, int end, int join)
{
    lineWidth = width;
    lineStyle = style;
    lineCap = end;
    lineJoin = join;
    pen.SetWidth(width);
    pen.SetStyle(PenStyleFor(style));
    pen.SetCap(PenCapFor(end));
    pen.SetJoin(PenJoinFor(join));
}

void Painter::SetFillStyle(int style)
{
    fillStyle = style;
    brush.SetStyle(BrushStyleFor(style));
}

void Painter::DrawPoint(int x, int y)
{
    // Selected at each drawing, so that pen changes since the last shape take effect.
    dc->SetPen(pen);
    dc->DrawPoint(x, y);
}

void Painter::DrawLine(int x1, int y1, int x2, int y2)
{
    dc->SetPen(pen);
    dc->DrawLine(x1, y1, x2, y2);
}

void Painter::DrawRect(int x, int y, int width, int height)
{
    dc->SetPen(pen);
    dc->SetBrush(brush);
    dc->DrawRectangle(x, y, width, height);
}

void Painter::DrawText(int x, int y, const wxString& text)
{
    dc->DrawText(text, x, y);
}

void Painter::DrawBitmap(const wxBitmap& bitmap, int x, int y)
{
    // The last argument turns the mask off: the bitmap's whole rectangle is copied.
    dc->DrawBitmap(bitmap, x, y, false);
}

wxRect Painter::DrawableArea() const
{
    wxRect area;
    dc->GetClippingBox(area);
    return area;
}

// The toolkit intersects this with clipping already set, so moving to a different area needs
// ResetClipping first.
void Painter::SetClipping(const wxRect& area)
{
    dc->SetClippingRegion(area);
}

void Painter::ResetClipping()
{
    dc->DestroyClippingRegion();
}
