#pragma once

#include "canvas/CanvasSettings.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

/// Where the view puts things, and its cell arithmetic: pure functions of the settings.
namespace ViewGeometry
{

/// The swatch row above the image, from the origin's x: the primary, the
/// secondary and the transparent colour as squares of 15, 20 apart, 5 below the top.
constexpr int SWATCH_TOP = 5;
constexpr int SWATCH_SIZE = 15;
constexpr int SWATCH_STEP = 20;
/// The status text "Image WxH Zoom Nx" follows the three swatches on their row.
constexpr int STATUS_TEXT_OFFSET = 60;
/// Where a view without an image says so.
constexpr int NO_IMAGE_TEXT_X = 10;
constexpr int NO_IMAGE_TEXT_Y = 10;
/// Grid lines are drawn from this cell size up: on smaller cells they would hide the image.
constexpr int MIN_GRID_PIXEL_SIZE = 3;

/// Whether the view draws the grid: asked for, and cells large enough.
inline bool ShowsGrid(const CanvasSettings& settings)
{
    return settings.showGrid && settings.pixelSize >= MIN_GRID_PIXEL_SIZE;
}

/// Whether the image has any cells to show; an empty one shows a message instead.
inline bool HasCells(const wxImage& image)
{
    return image.IsOk() && image.GetWidth() > 0 && image.GetHeight() > 0;
}
/// The back buffer before the window has its first size.
constexpr int FIRST_BUFFER_WIDTH = 300;
constexpr int FIRST_BUFFER_HEIGHT = 400;

/// The cell under a view point; integer division truncates toward zero, so a
/// point less than one cell left of or above the image still maps to column or row 0.
wxPoint CellAt(int x, int y, const CanvasSettings& settings);

/// The view rectangle of one cell.
wxRect CellRect(int column, int row, const CanvasSettings& settings);

/// The view area that a width × height image's cells cover, with the grid's
/// frame one pixel right of and below them when the grid shows.
wxRect CellsCover(int width, int height, const CanvasSettings& settings);

} // namespace ViewGeometry
