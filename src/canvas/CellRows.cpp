#include "canvas/CellRows.h"

#include "canvas/ViewGeometry.h"
#include "formats/ImagePixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t BLACK = 0xFF000000u;

std::uint32_t Pixel(const unsigned char* rgb)
{
    return BLACK | ImagePixels::PackedRgb(rgb);
}

} // namespace

CellRows::CellRows(const wxImage& image, const CanvasSettings& settings, int scale)
    : m_image(image),
      m_settings(settings),
      m_scale(scale),
      m_pitch(settings.pixelSize * scale),
      m_line(ViewGeometry::ShowsGrid(settings) ? scale : 0)
{
}

wxRect CellRows::Cover() const
{
    const wxRect cover = ViewGeometry::CellsCover(m_image.GetWidth(), m_image.GetHeight(), m_settings);
    return wxRect(cover.x * m_scale, cover.y * m_scale, cover.width * m_scale, cover.height * m_scale);
}

// A device row is either a grid row, black across the frame, or a row of
// cells with the grid's columns black; all the device rows of one image row
// are the same, so each is made once and copied.
void CellRows::Write(const wxRect& area, std::uint32_t* first, std::ptrdiff_t stride) const
{
    std::vector<std::uint32_t> row(area.width);
    int rowMadeFor = -1;
    std::uint32_t* out = first;
    for (int y = area.y; y <= area.GetBottom(); ++y, out += stride)
    {
        const int fromTop = y - m_settings.originY * m_scale;
        if (fromTop % m_pitch < m_line)
        {
            std::fill_n(out, area.width, BLACK);
            continue;
        }
        if (fromTop / m_pitch != rowMadeFor)
        {
            rowMadeFor = fromTop / m_pitch;
            MakeRow(rowMadeFor, area, row.data());
        }
        std::memcpy(out, row.data(), area.width * sizeof(std::uint32_t));
    }
}

// Cell by cell: the grid's line, then the cell's colour, each as one run.
void CellRows::MakeRow(int imageRow, const wxRect& area, std::uint32_t* row) const
{
    const int width = m_image.GetWidth();
    const int fromLeft = area.x - m_settings.originX * m_scale;
    int column = fromLeft / m_pitch;
    int within = fromLeft % m_pitch;
    const unsigned char* pixel = m_image.GetData() + (static_cast<size_t>(imageRow) * width + column) * 3;
    std::uint32_t* out = row;
    std::uint32_t* const end = row + area.width;
    while (out < end)
    {
        const int run = std::min<std::ptrdiff_t>(m_pitch - within, end - out);
        // Past the last column lies only the grid's frame.
        const int black = column == width ? run : std::clamp(m_line - within, 0, run);
        out = std::fill_n(out, black, BLACK);
        if (run > black)
            out = std::fill_n(out, run - black, Pixel(pixel));
        within = 0;
        ++column;
        pixel += 3;
    }
}
