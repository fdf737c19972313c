#pragma once

#include "canvas/CanvasSettings.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>

#include <memory>

class Painter;

/// The three colours of the swatch row.
struct Swatches
{
    wxColour primary;
    wxColour secondary;
    wxColour transparent;
};

/// Draws the view of an image (swatches, status text, cells and grid) onto
/// any device context through a painter; keeps what it can reuse between drawings.
class ViewRenderer
{
public:
    /// Clears the settings' view area to white and draws everything in it.
    void DrawView(Painter& painter, const wxImage& image, const CanvasSettings& settings, const Swatches& swatches);
    /// The grid lines and the frame around the cells, where the painter can draw.
    void DrawGrid(Painter& painter, const wxImage& image, const CanvasSettings& settings) const;
    /// Draws one cell in its image colour with the grid over it; returns the view area touched.
    wxRect DrawCell(Painter& painter, const wxImage& image, const CanvasSettings& settings, int x, int y) const;

private:
    void DrawSwatches(Painter& painter, const CanvasSettings& settings, const Swatches& swatches) const;
    void DrawCells(Painter& painter, const wxImage& image, const CanvasSettings& settings);

    /// The visible cells at view size, reused from one drawing to the next.
    std::unique_ptr<wxBitmap> m_cellStrip;
};
