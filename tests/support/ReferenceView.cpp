/*
 * Paints the editor's view in layers: white ground, colour swatches, status text, image cells,
 * then the grid over them. DrawReferenceView() does this on the caller's device context.
 * ReferenceViewAt() does it on a bitmap, and for scales other than 1 it draws the shapes without
 * text, enlarges them and adds the text afterwards. An image without pixels gets the white ground
 * and a message in place of all the rest.
 */
#include "support/ReferenceView.h"

#include "canvas/Painter.h"
#include "canvas/ViewGeometry.h"

#include <wx/dcmemory.h>

using namespace ViewGeometry;

namespace {

bool IsEmpty(const wxImage& image)
{
    return !image.IsOk() || image.GetWidth() == 0 || image.GetHeight() == 0;
}

void DrawText(Painter& p, const wxImage& image, const CanvasSettings& settings)
{
    p.SetFixedFont();
    p.SetColour(*wxBLACK);
    if (IsEmpty(image))
        p.DrawText(NO_IMAGE_TEXT_X, NO_IMAGE_TEXT_Y, "No XPM image loaded.");
    else
        p.DrawText(settings.originX + STATUS_TEXT_OFFSET, SWATCH_TOP,
                   wxString::Format("Image %dx%d Zoom %dx", image.GetWidth(), image.GetHeight(), settings.pixelSize));
}

void Draw(wxDC& dc, const wxImage& image, const CanvasSettings& settings, const wxColour& primary,
          const wxColour& secondary, bool withText)
{
    Painter p(&dc);
    p.SetColour(*wxWHITE);
    p.SetFillStyle(Painter::FILL_SOLID);
    p.DrawRect(0, 0, settings.viewWidth, settings.viewHeight);
    if (IsEmpty(image))
    {
        if (withText)
            DrawText(p, image, settings);
        return;
    }
    const int w = image.GetWidth();
    const int h = image.GetHeight();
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
    if (withText)
        DrawText(p, image, settings);

    p.SetFillStyle(Painter::FILL_SOLID);
    const unsigned char* data = image.GetData();
    for (int r = 0; r < h; ++r)
    {
        for (int c = 0; c < w; ++c)
        {
            // Three bytes a pixel, row by row: in an image 10 wide, column 2 of row 1 starts at
            // byte (10 + 2) * 3 = 36.
            const unsigned char* px = data + (r * w + c) * 3;
            p.SetColour(wxColour(px[0], px[1], px[2]));
            if (ps >= 2)
                p.DrawRect(ox + c * ps, oy + r * ps, ps, ps);
            else
                p.DrawPoint(ox + c, oy + r);
        }
    }
    // Lines run along the left and top of each cell, so at 2 pixels a cell they would leave one
    // pixel in four visible.
    if (!settings.showGrid || ps <= 2)
        return;
    p.SetColour(*wxBLACK);
    p.SetFillStyle(Painter::FILL_NONE);
    // The loops below draw left and top edges, so this outline supplies the closing right and
    // bottom ones. They lie past the last cell, hence the extra 1: 10 cells of 8 pixels give an
    // extent of 81.
    p.DrawRect(ox, oy, w * ps + 1, h * ps + 1);
    for (int r = 0; r < h; ++r)
        p.DrawLine(ox, oy + r * ps, ox + w * ps, oy + r * ps);
    for (int c = 0; c < w; ++c)
        p.DrawLine(ox + c * ps, oy, ox + c * ps, oy + h * ps);
}

} // namespace

void DrawReferenceView(wxDC& dc, const wxImage& image, const CanvasSettings& settings,
                       const wxColour& primary, const wxColour& secondary)
{
    Draw(dc, image, settings, primary, secondary, true);
}

// The text goes last, over the shapes scaled up: at the view's usual origin
// it ends above the cells and meets nothing.
wxImage ReferenceViewAt(int scale, const wxSize& size, const wxColour& background, const wxImage& image,
                        const CanvasSettings& settings, const wxColour& primary, const wxColour& secondary)
{
    wxBitmap shapes(size.x, size.y, 24);
    {
        // The inner block ends the device context, which releases the bitmap before it is
        // converted.
        wxMemoryDC dc(shapes);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        Draw(dc, image, settings, primary, secondary, scale == 1);
    }
    if (scale == 1)
        return shapes.ConvertToImage();
    // Nearest neighbour turns each pixel into a block of its exact colour; a smoothing filter
    // would blend colours at the edges.
    const wxImage scaled = shapes.ConvertToImage().Scale(size.x * scale, size.y * scale, wxIMAGE_QUALITY_NEAREST);
    // With the scale factor set on the bitmap, DrawText() can go on using the view's own
    // coordinates.
    wxBitmap view(scaled, 24, scale);
    {
        wxMemoryDC dc(view);
        Painter p(&dc);
        DrawText(p, image, settings);
    }
    return view.ConvertToImage();
}
