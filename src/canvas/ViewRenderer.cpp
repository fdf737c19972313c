#include "canvas/ViewRenderer.h"

#include "canvas/Painter.h"
#include "canvas/RasterTarget.h"
#include "canvas/ViewGeometry.h"

#include <wx/rawbmp.h>

#include <algorithm>
#include <vector>

using namespace ViewGeometry;

void ViewRenderer::DrawView(Painter& painter, const wxImage& image, const CanvasSettings& settings,
                            const Swatches& swatches)
{
    RasterTarget raster(*painter.dc, m_direct);
    ClearView(painter, raster, image, settings);
    painter.SetFixedFont();
    if (!HasCells(image))
    {
        painter.SetColour(*wxBLACK);
        painter.DrawText(NO_IMAGE_TEXT_X, NO_IMAGE_TEXT_Y, "No XPM image loaded.");
        return;
    }
    DrawSwatches(painter, raster, settings, swatches);
    painter.DrawText(settings.originX + STATUS_TEXT_OFFSET, SWATCH_TOP,
                     wxString::Format("Image %dx%d Zoom %dx", image.GetWidth(), image.GetHeight(), settings.pixelSize));
    if (raster.IsOk())
    {
        raster.DrawCells(image, settings, painter.DrawableArea());
        return;
    }
    DrawCells(painter, image, settings);
    DrawGrid(painter, image, settings);
}

// White, but straight into the pixels only around the cells, which cover
// every pixel beneath them.
void ViewRenderer::ClearView(Painter& painter, RasterTarget& raster, const wxImage& image,
                             const CanvasSettings& settings) const
{
    const wxRect view(0, 0, settings.viewWidth, settings.viewHeight);
    if (!raster.IsOk() || !HasCells(image) || view.GetSize() == wxSize(1, 1))
    {
        Fill(painter, raster, view, *wxWHITE);
        return;
    }
    const wxRect cells = CellsCover(image.GetWidth(), image.GetHeight(), settings).Intersect(view);
    const wxRect area = painter.DrawableArea();
    if (cells.IsEmpty())
    {
        raster.Fill(view, *wxWHITE, area);
        return;
    }
    raster.Fill(wxRect(0, 0, view.width, cells.y), *wxWHITE, area);
    raster.Fill(wxRect(0, cells.GetBottom() + 1, view.width, view.GetBottom() - cells.GetBottom()), *wxWHITE, area);
    raster.Fill(wxRect(0, cells.y, cells.x, cells.height), *wxWHITE, area);
    raster.Fill(wxRect(cells.GetRight() + 1, cells.y, view.GetRight() - cells.GetRight(), cells.height), *wxWHITE, area);
}

// The toolkit draws a one-pixel rectangle as a faint dot, not as the pixel:
// that one stays the toolkit's, so that a window squeezed to a pixel looks
// the same either way.
void ViewRenderer::Fill(Painter& painter, RasterTarget& raster, const wxRect& rect, const wxColour& colour) const
{
    if (raster.IsOk() && rect.GetSize() != wxSize(1, 1))
    {
        raster.Fill(rect, colour, painter.DrawableArea());
        return;
    }
    painter.SetColour(colour);
    painter.SetFillStyle(Painter::FILL_SOLID);
    painter.DrawRect(rect.x, rect.y, rect.width, rect.height);
}

// The transparent swatch has no outline: its colour is its own mark.
void ViewRenderer::DrawSwatches(Painter& painter, RasterTarget& raster, const CanvasSettings& settings,
                                const Swatches& swatches) const
{
    const int x = settings.originX;
    const wxColour* colours[] = {&swatches.primary, &swatches.secondary, &swatches.transparent};
    for (int i = 0; i < 3; ++i)
        Fill(painter, raster, wxRect(x + i * SWATCH_STEP, SWATCH_TOP, SWATCH_SIZE, SWATCH_SIZE), *colours[i]);
    painter.SetColour(*wxBLACK);
    painter.SetFillStyle(Painter::FILL_NONE);
    for (int i = 0; i < 2; ++i)
        painter.DrawRect(x + i * SWATCH_STEP, SWATCH_TOP, SWATCH_SIZE, SWATCH_SIZE);
}

// The cells that the device context can show go out as one bitmap, each image
// pixel repeated over its cell: the cost follows the drawable area, not the
// image, and the result equals one solid square per cell. The bitmap is kept
// between calls and written in place, since a fresh one per frame costs ten
// times the drawing in page faults.
void ViewRenderer::DrawCells(Painter& painter, const wxImage& image, const CanvasSettings& settings)
{
    const wxRect area = painter.DrawableArea();
    const wxRect cells = CellsMeeting(area, image.GetWidth(), image.GetHeight(), settings);
    if (cells.IsEmpty())
        return;
    const int ps = settings.pixelSize;
    wxRect span(CellRect(cells.x, cells.y, settings).GetTopLeft(), wxSize(cells.width * ps, cells.height * ps));
    span.Intersect(area);
    if (!m_cellStrip || m_cellStrip->GetSize() != span.GetSize())
        m_cellStrip.reset(new wxBitmap(span.width, span.height, 24));

    std::vector<int> sourceOffset(span.width);
    for (int x = 0; x < span.width; ++x)
        sourceOffset[x] = (span.x + x - settings.originX) / ps * 3;
    const size_t imageRowBytes = static_cast<size_t>(image.GetWidth()) * 3;
    {
        wxNativePixelData pixels(*m_cellStrip);
        wxNativePixelData::Iterator rowStart(pixels);
        for (int y = 0; y < span.height; ++y, rowStart.OffsetY(pixels, 1))
        {
            const unsigned char* in = image.GetData() + (span.y + y - settings.originY) / ps * imageRowBytes;
            wxNativePixelData::Iterator out = rowStart;
            for (int x = 0; x < span.width; ++x, ++out)
            {
                const unsigned char* pixel = in + sourceOffset[x];
                out.Red() = pixel[0];
                out.Green() = pixel[1];
                out.Blue() = pixel[2];
            }
        }
    }
    painter.DrawBitmap(*m_cellStrip, span.x, span.y);
}

void ViewRenderer::DrawGrid(Painter& painter, const wxImage& image, const CanvasSettings& settings) const
{
    const int ps = settings.pixelSize;
    if (!ShowsGrid(settings) || !HasCells(image))
        return;
    const int ox = settings.originX;
    const int oy = settings.originY;
    const int width = image.GetWidth() * ps;
    const int height = image.GetHeight() * ps;
    painter.SetColour(*wxBLACK);
    painter.SetFillStyle(Painter::FILL_NONE);
    painter.DrawRect(ox, oy, width + 1, height + 1);

    // Only the lines through the drawable area, cut a little beyond its edges
    // so that no line end falls inside it unless it is a real end.
    const wxRect area = painter.DrawableArea();
    const wxRect cells = CellsMeeting(area, image.GetWidth(), image.GetHeight(), settings);
    if (cells.IsEmpty())
        return;
    const int left = std::max(ox, area.x - 2);
    const int right = std::min(ox + width, area.GetRight() + 2);
    const int top = std::max(oy, area.y - 2);
    const int bottom = std::min(oy + height, area.GetBottom() + 2);
    for (int r = cells.y; r < cells.GetBottom() + 1; ++r)
        painter.DrawLine(left, oy + r * ps, right, oy + r * ps);
    for (int c = cells.x; c < cells.GetRight() + 1; ++c)
        painter.DrawLine(ox + c * ps, top, ox + c * ps, bottom);
}

wxRect ViewRenderer::DrawCell(Painter& painter, const wxImage& image, const CanvasSettings& settings, int x, int y) const
{
    const wxRect cell = CellRect(x, y, settings);
    // The cell and the grid lines on its edges, the only ones it can cover.
    const wxRect touched(cell.x, cell.y, cell.width + 1, cell.height + 1);
    RasterTarget raster(*painter.dc, m_direct);
    if (raster.IsOk())
    {
        raster.DrawCells(image, settings, painter.DrawableArea().Intersect(touched));
        return touched;
    }
    painter.SetColour(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
    painter.SetFillStyle(Painter::FILL_SOLID);
    // The toolkit draws a one-pixel rectangle with an outline as nothing at all.
    if (settings.pixelSize == 1)
        painter.DrawPoint(cell.x, cell.y);
    else
        painter.DrawRect(cell.x, cell.y, cell.width, cell.height);
    painter.SetClipping(touched);
    DrawGrid(painter, image, settings);
    painter.ResetClipping();
    return touched;
}
