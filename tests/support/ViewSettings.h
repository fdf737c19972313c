#pragma once

#include <wx/gdicmn.h>

class ImageCanvas;

/// Gives the canvas that cell size, grid and view size, keeping its other
/// settings, without a redraw: the caller draws the view as it measures it.
void SetViewSettings(ImageCanvas& canvas, int pixelSize, bool grid, const wxSize& view);
