/*
 * Checks how ViewGeometry::CellAt turns a point into a cell.
 */
#include "canvas/ViewGeometry.h"

#include <gtest/gtest.h>

TEST(ViewGeometryTest, PointsMapToCellsTruncatingTowardZero)
{
    const CanvasSettings settings;  // origin (5, 30), cell size 10
    // x = 3 gives (3 - 5) / 10 = 0 and x = -6 gives -11 / 10 = -1; rounding down would give -1 and
    // -2.
    const struct
    {
        int x, y;
        wxPoint cell;
    } cases[] = {
        {5, 30, {0, 0}},    {3, 25, {0, 0}},   {2, 15, {0, -1}},  {14, 39, {0, 0}},
        {15, 40, {1, 1}},   {245, 30, {24, 0}}, {-6, 30, {-1, 0}}, {244, 269, {23, 23}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewGeometry::CellAt(c.x, c.y, settings), c.cell) << c.x << "," << c.y;
}
