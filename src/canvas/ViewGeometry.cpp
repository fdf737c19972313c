#include "canvas/ViewGeometry.h"

#include <algorithm>

namespace {

// Floor division: a cell range must also be right for areas left of the origin.
int FloorDiv(long long a, int b)
{
    long long q = a / b;
    if ((a % b != 0) && (a < 0))
        --q;
    return static_cast<int>(std::clamp<long long>(q, -1, 1LL << 30));
}

} // namespace

namespace ViewGeometry
{

wxPoint CellAt(int x, int y, const CanvasSettings& settings)
{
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
    return wxRect(settings.originX, settings.originY, width * ps + frame, height * ps + frame);
}

wxRect CellsMeeting(const wxRect& area, int width, int height, const CanvasSettings& settings)
{
    if (area.IsEmpty())
        return wxRect();
    const int ps = settings.pixelSize;
    const int left = std::max(0, FloorDiv(static_cast<long long>(area.x) - settings.originX, ps));
    const int top = std::max(0, FloorDiv(static_cast<long long>(area.y) - settings.originY, ps));
    const int right = std::min(width, FloorDiv(static_cast<long long>(area.GetRight()) - settings.originX, ps) + 1);
    const int bottom = std::min(height, FloorDiv(static_cast<long long>(area.GetBottom()) - settings.originY, ps) + 1);
    if (left >= right || top >= bottom)
        return wxRect();
    return wxRect(left, top, right - left, bottom - top);
}

} // namespace ViewGeometry
