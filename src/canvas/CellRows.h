#pragma once

#include "canvas/CanvasSettings.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstddef>
#include <cstdint>

/// The one drawing of the cells and the grid over them: rows of device pixels
/// at a whole number of device pixels per view unit. A view unit of the
/// settings covers scale × scale device pixels, so a cell of size s covers
/// s × scale of them each way and a grid line is scale pixels wide. A context
/// that draws into memory (the back buffer, any memory bitmap) takes the rows
/// straight into its pixels; any other (a printer page, a zoomed preview) gets
/// them as one bitmap of the area it can show.
class CellRows
{
public:
    CellRows(const wxImage& image, const CanvasSettings& settings, int scale);

    /// The device pixels that the cells, and the grid's frame when the grid
    /// shows, cover (the view's unit (0, 0) at device pixel (0, 0)).
    wxRect Cover() const;
    /// Writes the pixels of the area, which lies within Cover(), as 0xFFRRGGBB:
    /// the area's row y goes to first + (y - area.y) × stride.
    void Write(const wxRect& area, std::uint32_t* first, std::ptrdiff_t stride) const;

private:
    void MakeRow(int imageRow, const wxRect& area, std::uint32_t* row) const;

    const wxImage& m_image;
    CanvasSettings m_settings;
    int m_scale;
    /// Device pixels from one cell's edge to the next, and of a grid line (0 without a grid).
    int m_pitch;
    int m_line;
};
