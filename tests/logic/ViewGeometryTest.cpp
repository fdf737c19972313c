#include "canvas/ViewGeometry.h"

#include <gtest/gtest.h>

TEST(ViewGeometryTest, PointsMapToCellsTruncatingTowardZero)
{
    const CanvasSettings settings;  // origin (5, 30), cell size 10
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

TEST(ViewGeometryTest, CellsMeetingAnAreaAreTheOnesItTouches)
{
    CanvasSettings settings;
    settings.pixelSize = 10;
    const struct
    {
        wxRect area;
        int width, height;
        wxRect cells;
    } cases[] = {
        {{0, 0, 670, 600}, 24, 24, {0, 0, 24, 24}},
        {{0, 0, 100, 100}, 500, 500, {0, 0, 10, 7}},
        {{14, 39, 2, 2}, 24, 24, {0, 0, 2, 2}},
        {{15, 40, 10, 10}, 24, 24, {1, 1, 1, 1}},
        {{0, 0, 5, 30}, 24, 24, {}},
        {{245, 30, 50, 50}, 24, 24, {}},
        {{-100, -100, 50, 50}, 24, 24, {}},
        {{0, 0, 0, 0}, 24, 24, {}},
        {{-10, 0, 20, 35}, 24, 24, {0, 0, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewGeometry::CellsMeeting(c.area, c.width, c.height, settings), c.cells)
            << c.area.x << "," << c.area.y << " " << c.area.width << "x" << c.area.height;
}
