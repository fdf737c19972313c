#include "canvas/RasterTarget.h"

#include "canvas/ViewGeometry.h"

#include <wx/dcmemory.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t OPAQUE = 0xFF000000u;
constexpr std::uint32_t BLACK = OPAQUE;

std::uint32_t Pixel(unsigned char red, unsigned char green, unsigned char blue)
{
    return OPAQUE | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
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
    // Only a plain shift by whole pixels maps a unit onto one pixel.
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    if (matrix.xx != 1 || matrix.yy != 1 || matrix.xy != 0 || matrix.yx != 0 || !IsWhole(matrix.x0) ||
        !IsWhole(matrix.y0))
        return;
    m_surface = surface;
    m_data = cairo_image_surface_get_data(surface);
    m_stride = cairo_image_surface_get_stride(surface);
    m_origin = wxPoint(static_cast<int>(matrix.x0), static_cast<int>(matrix.y0));
    m_size = wxSize(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
}

wxRect RasterTarget::Reachable(const wxRect& area) const
{
    cairo_surface_flush(m_surface);
    return wxRect(-m_origin.x, -m_origin.y, m_size.x, m_size.y).Intersect(area);
}

std::uint32_t* RasterTarget::Row(int y) const
{
    return reinterpret_cast<std::uint32_t*>(m_data + static_cast<std::ptrdiff_t>(y + m_origin.y) * m_stride) +
           m_origin.x;
}

// The surface is told which pixels changed, so that cairo, which may cache
// what it drew from it, reads them again.
void RasterTarget::Written(const wxRect& rect)
{
    cairo_surface_mark_dirty_rectangle(m_surface, rect.x + m_origin.x, rect.y + m_origin.y, rect.width, rect.height);
}

void RasterTarget::Fill(const wxRect& rect, const wxColour& colour, const wxRect& area)
{
    const wxRect target = Reachable(area).Intersect(rect);
    if (target.IsEmpty())
        return;
    // One row pixel by pixel, the others copied from it, which the library does faster.
    const std::uint32_t* first = Row(target.y) + target.x;
    std::fill_n(Row(target.y) + target.x, target.width, Pixel(colour.Red(), colour.Green(), colour.Blue()));
    for (int y = target.y + 1; y <= target.GetBottom(); ++y)
        std::memcpy(Row(y) + target.x, first, target.width * sizeof(std::uint32_t));
    Written(target);
}

// Row by row: a view row is either a grid row, all black across the frame,
// or a row of cells with the grid's columns black; all the view rows of one
// cell row are the same, so each such row is made once and copied.
void RasterTarget::DrawCells(const wxImage& image, const CanvasSettings& settings, const wxRect& area)
{
    const wxRect target = Reachable(area).Intersect(ViewGeometry::CellsCover(image.GetWidth(), image.GetHeight(), settings));
    if (target.IsEmpty())
        return;
    const int ps = settings.pixelSize;
    const bool grid = ViewGeometry::ShowsGrid(settings);
    std::vector<std::uint32_t> row(target.width);
    int rowMadeFor = -1;
    for (int y = target.y; y <= target.GetBottom(); ++y)
    {
        std::uint32_t* out = Row(y) + target.x;
        const int fromTop = y - settings.originY;
        if (grid && fromTop % ps == 0)
        {
            std::fill_n(out, target.width, BLACK);
            continue;
        }
        if (fromTop / ps != rowMadeFor)
        {
            rowMadeFor = fromTop / ps;
            MakeCellRow(image, settings, rowMadeFor, target, row.data());
        }
        std::memcpy(out, row.data(), target.width * sizeof(std::uint32_t));
    }
    Written(target);
}

// Counts its way along the row, so that no pixel costs a division.
void RasterTarget::MakeCellRow(const wxImage& image, const CanvasSettings& settings, int imageRow,
                               const wxRect& target, std::uint32_t* row)
{
    const int ps = settings.pixelSize;
    const bool grid = ViewGeometry::ShowsGrid(settings);
    const int width = image.GetWidth();
    const unsigned char* pixel = image.GetData() + static_cast<size_t>(imageRow) * width * 3;
    const int fromLeft = target.x - settings.originX;
    int column = fromLeft / ps;
    int within = fromLeft % ps;
    pixel += column * 3;
    for (int i = 0; i < target.width; ++i)
    {
        // Past the last column lies only the grid's frame.
        if (column == width || (grid && within == 0))
            row[i] = BLACK;
        else
            row[i] = Pixel(pixel[0], pixel[1], pixel[2]);
        if (++within == ps)
        {
            within = 0;
            ++column;
            pixel += 3;
        }
    }
}
