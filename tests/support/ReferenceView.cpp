#include "support/ReferenceView.h"

#include "canvas/Painter.h"
#include "canvas/ViewGeometry.h"

using namespace ViewGeometry;

void DrawReferenceView(wxDC& dc, const wxImage& image, const CanvasSettings& settings,
                       const wxColour& primary, const wxColour& secondary)
{
    Painter p(&dc);
    p.SetColour(*wxWHITE);
    p.SetFillStyle(Painter::FILL_SOLID);
    p.DrawRect(0, 0, settings.viewWidth, settings.viewHeight);
    p.SetFixedFont();
    const int w = image.IsOk() ? image.GetWidth() : 0;
    const int h = image.IsOk() ? image.GetHeight() : 0;
    if (w == 0 || h == 0)
    {
        p.SetColour(*wxBLACK);
        p.DrawText(NO_IMAGE_TEXT_X, NO_IMAGE_TEXT_Y, "No XPM image loaded.");
        return;
    }
    const int ox = settings.originX;
    const int oy = settings.originY;
    const int ps = settings.pixelSize;
    const int top = SWATCH_TOP;
    const int size = SWATCH_SIZE;
    p.SetColour(primary);
    p.DrawRect(ox, top, size, size);
    p.SetColour(secondary);
    p.DrawRect(ox + SWATCH_STEP, top, size, size);
    p.SetColour(wxColour(255, 0, 255));
    p.DrawRect(ox + 2 * SWATCH_STEP, top, size, size);
    p.SetColour(*wxBLACK);
    p.SetFillStyle(Painter::FILL_NONE);
    p.DrawRect(ox, top, size, size);
    p.DrawRect(ox + SWATCH_STEP, top, size, size);
    p.DrawText(ox + STATUS_TEXT_OFFSET, top, wxString::Format("Image %dx%d Zoom %dx", w, h, ps));

    p.SetFillStyle(Painter::FILL_SOLID);
    const unsigned char* data = image.GetData();
    for (int r = 0; r < h; ++r)
    {
        for (int c = 0; c < w; ++c)
        {
            const unsigned char* px = data + (r * w + c) * 3;
            p.SetColour(wxColour(px[0], px[1], px[2]));
            if (ps >= 2)
                p.DrawRect(ox + c * ps, oy + r * ps, ps, ps);
            else
                p.DrawPoint(ox + c, oy + r);
        }
    }
    if (!settings.showGrid || ps <= 2)
        return;
    p.SetColour(*wxBLACK);
    p.SetFillStyle(Painter::FILL_NONE);
    p.DrawRect(ox, oy, w * ps + 1, h * ps + 1);
    for (int r = 0; r < h; ++r)
        p.DrawLine(ox, oy + r * ps, ox + w * ps, oy + r * ps);
    for (int c = 0; c < w; ++c)
        p.DrawLine(ox + c * ps, oy, ox + c * ps, oy + h * ps);
}
