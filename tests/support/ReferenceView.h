#pragma once

#include "canvas/CanvasSettings.h"

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/image.h>

/// The view drawn the straightforward way, one rectangle (or point) per cell
/// and every grid line: the oracle the canvas's own drawing must match pixel
/// for pixel, and the baseline of the benchmark.
void DrawReferenceView(wxDC& dc, const wxImage& image, const CanvasSettings& settings,
                       const wxColour& primary, const wxColour& secondary);
