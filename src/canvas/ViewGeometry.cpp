/*
 * Maps view points to image cells and cells back to view rectangles, from the settings' origin and
 * cell size.
 */
#include "canvas/ViewGeometry.h"

namespace ViewGeometry
{

wxPoint CellAt(int x, int y, const CanvasSettings& settings)
{
    // The cell size must not be zero; with origin 10 and size 8, x = 27 gives column 2.
    return wxPoint((x - settings.originX) / settings.pixelSize, (y - settings.originY) / settings.pixelSize);
}

wxRect CellRect(int column, int row, const CanvasSettings& settings)
{
    const int ps = settings.pixelSize;
    return wxRect(settings.originX + column * ps, settings.originY + row * ps, ps, ps);
}

wxRect CellsCover(int width, int height, const CanvasSettings& settings)
{
    const int ps = settings.pixelSize;
    const int frame = ShowsGrid(settings) ? 1 : 0;
    // Four columns of size 8 span 33 pixels with the grid, 32 without.
    return wxRect(settings.originX, settings.originY, width * ps + frame, height * ps + frame);
}

} // namespace ViewGeometry
