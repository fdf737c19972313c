#pragma once

#include "canvas/CanvasSettings.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>

#include <cstdint>
#include <memory>
#include <vector>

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
/// any device context through a painter, at the context's content scale;
/// keeps what it can reuse between drawings. Cells and grid are one drawing
/// (CellRows), written straight into the pixels of a context that draws into
/// memory and given to any other as a bitmap; fills too go into the pixels,
/// text always through the context.
class ViewRenderer
{
public:
    /// Without direct drawing every shape goes through the context, as on a
    /// printer page; the tests compare the two ways on a bitmap.
    explicit ViewRenderer(bool direct = true) : m_direct(direct) {}

    /// Clears the settings' view area to white and draws everything in it.
    void DrawView(Painter& painter, const wxImage& image, const CanvasSettings& settings, const Swatches& swatches);
    /// Draws one cell in its image colour with the grid over it; returns the view area touched.
    wxRect DrawCell(Painter& painter, const wxImage& image, const CanvasSettings& settings, int x, int y);

private:
    void ClearView(Painter& painter, RasterTarget& raster, const wxImage& image, const CanvasSettings& settings) const;
    void Fill(Painter& painter, RasterTarget& raster, const wxRect& rect, const wxColour& colour) const;
    void DrawSwatches(Painter& painter, RasterTarget& raster, const CanvasSettings& settings,
                      const Swatches& swatches) const;
    void DrawFrame(Painter& painter, RasterTarget& raster, const wxRect& rect) const;
    void DrawCells(Painter& painter, RasterTarget& raster, const wxImage& image, const CanvasSettings& settings,
                   const wxRect& area);
    void DrawThroughBitmap(Painter& painter, const wxImage& image, const CanvasSettings& settings, const wxRect& area);

    bool m_direct;

    /// The bitmap the cells go out through to a context without direct
    /// drawing, and the pixels of one band of its rows, reused from one drawing to the next.
    std::unique_ptr<wxBitmap> m_cells;
    std::vector<std::uint32_t> m_band;
};
