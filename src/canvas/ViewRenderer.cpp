#include "canvas/ViewRenderer.h"

#include "canvas/CellRows.h"
#include "canvas/Painter.h"
#include "canvas/RasterTarget.h"
#include "canvas/ViewGeometry.h"

#include <wx/dc.h>
#include <wx/rawbmp.h>

#include <algorithm>
#include <cmath>

using namespace ViewGeometry;

namespace {

/// Device rows made at a time for a bitmap: few enough that their pixels stay small.
constexpr int BAND_ROWS = 256;

wxRect Scaled(const wxRect& rect, int scale)
{
    return wxRect(rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale);
}

} // namespace

void ViewRenderer::DrawView(Painter& painter, const wxImage& image, const CanvasSettings& settings,
                            const Swatches& swatches)
{
    RasterTarget raster(*painter.dc, m_direct);
    ClearView(painter, raster, image, settings);
    painter.SetFixedFont();
    painter.SetColour(*wxBLACK);
    if (!HasCells(image))
    {
        painter.DrawText(NO_IMAGE_TEXT_X, NO_IMAGE_TEXT_Y, _("No XPM image loaded."));
        return;
    }
    DrawSwatches(painter, raster, settings, swatches);
    painter.SetColour(*wxBLACK);
    painter.DrawText(
        settings.originX + STATUS_TEXT_OFFSET, SWATCH_TOP,
        wxString::Format(_("Image %dx%d Zoom %dx"), image.GetWidth(), image.GetHeight(), settings.pixelSize));
    DrawCells(painter, raster, image, settings, painter.DrawableArea());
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
    for (int i = 0; i < 2; ++i)
        DrawFrame(painter, raster, wxRect(x + i * SWATCH_STEP, SWATCH_TOP, SWATCH_SIZE, SWATCH_SIZE));
}

// A black frame on the rectangle's outermost pixels. At a content scale above
// one the toolkit draws an outline half a unit off and blends its corners, so
// into the pixels it goes as four fills, exact at every scale.
void ViewRenderer::DrawFrame(Painter& painter, RasterTarget& raster, const wxRect& rect) const
{
    if (!raster.IsOk())
    {
        painter.SetColour(*wxBLACK);
        painter.SetFillStyle(Painter::FILL_NONE);
        painter.DrawRect(rect.x, rect.y, rect.width, rect.height);
        return;
    }
    const wxRect area = painter.DrawableArea();
    raster.Fill(wxRect(rect.x, rect.y, rect.width, 1), *wxBLACK, area);
    raster.Fill(wxRect(rect.x, rect.GetBottom(), rect.width, 1), *wxBLACK, area);
    raster.Fill(wxRect(rect.x, rect.y, 1, rect.height), *wxBLACK, area);
    raster.Fill(wxRect(rect.GetRight(), rect.y, 1, rect.height), *wxBLACK, area);
}

void ViewRenderer::DrawCells(Painter& painter, RasterTarget& raster, const wxImage& image,
                             const CanvasSettings& settings, const wxRect& area)
{
    if (raster.IsOk())
        raster.DrawCells(image, settings, area);
    else
        DrawThroughBitmap(painter, image, settings, area);
}

// Any other context gets the same rows as one bitmap at its content scale,
// only for the area it can show: the cost follows that area, not the image.
// One bitmap, not one per band of rows, so that a page or a zoomed preview
// smooths no seam between bands. It is made a band at a time, and kept with
// the band's pixels between calls, since fresh ones per frame cost ten times
// the drawing in page faults.
void ViewRenderer::DrawThroughBitmap(Painter& painter, const wxImage& image, const CanvasSettings& settings,
                                     const wxRect& area)
{
    const int scale = std::max(1, static_cast<int>(std::lround(painter.dc->GetContentScaleFactor())));
    const CellRows rows(image, settings, scale);
    const wxRect cover = rows.Cover();
    const wxRect span = wxRect(cover.x / scale, cover.y / scale, cover.width / scale, cover.height / scale).Intersect(area);
    if (span.IsEmpty())
        return;
    const wxRect device = Scaled(span, scale);
    if (!m_cells || m_cells->GetSize() != device.GetSize() || m_cells->GetScaleFactor() != scale)
    {
        m_cells.reset(new wxBitmap);
        m_cells->CreateWithDIPSize(span.GetSize(), scale, 24);
    }
    wxNativePixelData pixels(*m_cells);
    wxNativePixelData::Iterator rowStart(pixels);
    for (int top = 0; top < device.height; top += BAND_ROWS)
    {
        const int height = std::min(BAND_ROWS, device.height - top);
        m_band.resize(static_cast<size_t>(device.width) * height);
        rows.Write(wxRect(device.x, device.y + top, device.width, height), m_band.data(), device.width);
        const std::uint32_t* in = m_band.data();
        for (int y = 0; y < height; ++y, rowStart.OffsetY(pixels, 1))
        {
            wxNativePixelData::Iterator out = rowStart;
            for (int x = 0; x < device.width; ++x, ++out, ++in)
            {
                out.Red() = *in >> 16 & 0xFF;
                out.Green() = *in >> 8 & 0xFF;
                out.Blue() = *in & 0xFF;
            }
        }
    }
    painter.DrawBitmap(*m_cells, span.x, span.y);
}

wxRect ViewRenderer::DrawCell(Painter& painter, const wxImage& image, const CanvasSettings& settings, int x, int y)
{
    const wxRect cell = CellRect(x, y, settings);
    // The cell and the grid lines on its edges, the only ones it can cover.
    const wxRect touched(cell.x, cell.y, cell.width + 1, cell.height + 1);
    RasterTarget raster(*painter.dc, m_direct);
    DrawCells(painter, raster, image, settings, painter.DrawableArea().Intersect(touched));
    return touched;
}
