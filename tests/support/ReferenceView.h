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

/// What a display of that scale must show of the view on a bitmap of the size
/// (in the view's units) cleared to the background, read back in device
/// pixels: every pixel of the reference view as scale × scale pixels of its
/// colour, except the text, which the toolkit draws at the device resolution.
wxImage ReferenceViewAt(int scale, const wxSize& size, const wxColour& background, const wxImage& image,
                        const CanvasSettings& settings, const wxColour& primary, const wxColour& secondary);
