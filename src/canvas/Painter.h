#pragma once

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>

class wxBitmap;
class wxDC;

/// Holds the current colour and styles and applies them to one device context,
/// which it does not own.
class Painter
{
public:
    // Style codes. Line styles, ends and joins share one numbering with fill styles.
    enum
    {
        LINE_SOLID = 0,
        LINE_SHORT_DASH = 1,
        LINE_LONG_DASH = 2,
        END_FLAT = 3,
        END_ROUND = 4,
        END_PROJECTING = 5,
        JOIN_MITRE = 6,
        JOIN_ROUND = 7,
        JOIN_BEVEL = 8,
        FILL_SOLID = 0,
        FILL_NONE = 9,
        FILL_BDIAGONAL = 10,
        FILL_CROSSDIAG = 11,
        FILL_FDIAGONAL = 12,
        FILL_CROSS = 13,
        FILL_HORIZONTAL = 14,
        FILL_VERTICAL = 15
    };
    enum
    {
        MODE_COPY = 0,
        MODE_INVERT = 1,
        MODE_XOR = 2
    };

    explicit Painter(wxDC* dc);
    virtual ~Painter() = default;

    void SetDC(wxDC* dc);
    void Reset();

    void SetColour(const wxColour& newColour);
    void SetBackgroundColour(const wxColour& newColour);
    void SetFont(const wxFont& newFont);
    void SetNormalFont();
    void SetFixedFont();
    void SetDrawMode(int mode);
    void SetLineStyle(int width, int style, int end, int join);
    void SetFillStyle(int style);

    void DrawPoint(int x, int y);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawRect(int x, int y, int width, int height);
    void DrawText(int x, int y, const wxString& text);
    void DrawBitmap(const wxBitmap& bitmap, int x, int y);

    /// The part of the device context that drawing can reach, in logical
    /// coordinates: its whole surface, narrowed by any clipping region.
    wxRect DrawableArea() const;
    void SetClipping(const wxRect& area);
    void ResetClipping();

    wxPen pen;
    wxBrush brush;
    wxColour colour;
    wxColour backgroundColour;
    wxFont font;
    int drawMode;
    int lineWidth;
    int lineStyle;
    int lineCap;
    int lineJoin;
    int fillStyle;
    wxDC* dc;
};
