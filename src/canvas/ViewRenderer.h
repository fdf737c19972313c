#pragma once

#include "canvas/CanvasSettings.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>

#include <memory>

class Painter;
class RasterTarget;

/// The three colours of the swatch row.
struct Swatches
{
    wxColour primary;
    wxColour secondary;
    wxColour transparent;
};

/// Draws the view of an image (swatches, status text, cells and grid) onto
/// any device context through a painter; keeps what it can reuse between
/// drawings. Fills, cells and grid go straight into the pixels of a context
/// that draws into memory, text and outlines always through the context.
class ViewRenderer
{
public:
    /// Without direct drawing every shape goes through the context, as on a
    /// printer page; the tests compare the two ways on a bitmap.
    explicit ViewRenderer(bool direct = true) : m_direct(direct) {}

    /// Clears the settings' view area to white and draws everything in it.
    void DrawView(Painter& painter, const wxImage& image, const CanvasSettings& settings, const Swatches& swatches);
    /// The grid lines and the frame around the cells, where the painter can draw.
    void DrawGrid(Painter& painter, const wxImage& image, const CanvasSettings& settings) const;
    /// Draws one cell in its image colour with the grid over it; returns the view area touched.
    wxRect DrawCell(Painter& painter, const wxImage& image, const CanvasSettings& settings, int x, int y) const;

private:
    void ClearView(Painter& painter, RasterTarget& raster, const wxImage& image, const CanvasSettings& settings) const;
    void Fill(Painter& painter, RasterTarget& raster, const wxRect& rect, const wxColour& colour) const;
    void DrawSwatches(Painter& painter, RasterTarget& raster, const CanvasSettings& settings,
                      const Swatches& swatches) const;
    void DrawCells(Painter& painter, const wxImage& image, const CanvasSettings& settings);

    bool m_direct;

    /// The visible cells at view size, reused from one drawing to the next.
    std::unique_ptr<wxBitmap> m_cellStrip;
};
