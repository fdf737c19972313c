#include "canvas/RasterTarget.h"

#include "canvas/CellRows.h"
#include "formats/ImagePixels.h"

#include <wx/dcmemory.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

std::uint32_t Pixel(unsigned char red, unsigned char green, unsigned char blue)
{
    const unsigned char rgb[] = {red, green, blue};
    return 0xFF000000u | ImagePixels::PackedRgb(rgb);
}

bool IsWhole(double value)
{
    return value == std::floor(value) && std::fabs(value) < (1 << 24);
}

} // namespace

RasterTarget::RasterTarget(wxDC& dc, bool wanted)
{
    // A memory context's handle is its cairo context; other contexts' handles may be other things.
    if (!wanted || !dynamic_cast<wxMemoryDC*>(&dc))
        return;
    cairo_t* context = static_cast<cairo_t*>(dc.GetHandle());
    if (!context)
        return;
    cairo_surface_t* surface = cairo_get_target(context);
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
        return;
    // Only the context's own content scale and a shift by whole pixels map a
    // unit onto whole pixels; a zoomed context draws through the toolkit.
    const double scale = dc.GetContentScaleFactor();
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    if (!IsWhole(scale) || scale < 1 || matrix.xx != scale || matrix.yy != scale || matrix.xy != 0 ||
        matrix.yx != 0 || !IsWhole(matrix.x0) || !IsWhole(matrix.y0))
        return;
    m_surface = surface;
    m_data = cairo_image_surface_get_data(surface);
    m_stride = cairo_image_surface_get_stride(surface);
    m_scale = static_cast<int>(scale);
    m_origin = wxPoint(static_cast<int>(matrix.x0), static_cast<int>(matrix.y0));
    m_size = wxSize(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
}

wxRect RasterTarget::Reachable(const wxRect& area) const
{
    cairo_surface_flush(m_surface);
    const wxRect device(area.x * m_scale, area.y * m_scale, area.width * m_scale, area.height * m_scale);
    return wxRect(-m_origin.x, -m_origin.y, m_size.x, m_size.y).Intersect(device);
}

std::uint32_t* RasterTarget::At(int x, int y) const
{
    return reinterpret_cast<std::uint32_t*>(m_data + static_cast<std::ptrdiff_t>(y + m_origin.y) * m_stride) +
           x + m_origin.x;
}

// The surface is told which pixels changed, so that cairo, which may cache
// what it drew from it, reads them again.
void RasterTarget::Written(const wxRect& rect)
{
    cairo_surface_mark_dirty_rectangle(m_surface, rect.x + m_origin.x, rect.y + m_origin.y, rect.width, rect.height);
}

void RasterTarget::Fill(const wxRect& rect, const wxColour& colour, const wxRect& area)
{
    const wxRect target = Reachable(area.Intersect(rect));
    if (target.IsEmpty())
        return;
    // One row pixel by pixel, the others copied from it, which the library does faster.
    const std::uint32_t* first = At(target.x, target.y);
    std::fill_n(At(target.x, target.y), target.width, Pixel(colour.Red(), colour.Green(), colour.Blue()));
    for (int y = target.y + 1; y <= target.GetBottom(); ++y)
        std::memcpy(At(target.x, y), first, target.width * sizeof(std::uint32_t));
    Written(target);
}

void RasterTarget::DrawCells(const wxImage& image, const CanvasSettings& settings, const wxRect& area)
{
    const CellRows rows(image, settings, m_scale);
    const wxRect target = Reachable(area).Intersect(rows.Cover());
    if (target.IsEmpty())
        return;
    rows.Write(target, At(target.x, target.y), m_stride / static_cast<std::ptrdiff_t>(sizeof(std::uint32_t)));
    Written(target);
}
