#pragma once

#include "canvas/CanvasSettings.h"

#include <wx/gdicmn.h>

/// Cell arithmetic of the view: pure functions of the settings.
namespace ViewGeometry
{

/// The cell under a view point; integer division truncates toward zero, so a
/// point less than one cell left of or above the image still maps to column or row 0.
wxPoint CellAt(int x, int y, const CanvasSettings& settings);

/// The view rectangle of one cell.
wxRect CellRect(int column, int row, const CanvasSettings& settings);

/// The columns and rows of a width × height image whose cells meet the area,
/// as a rectangle in cell units; empty when none do.
wxRect CellsMeeting(const wxRect& area, int width, int height, const CanvasSettings& settings);

} // namespace ViewGeometry
