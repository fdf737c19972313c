#pragma once

#include "canvas/CanvasSettings.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <memory>

class Painter;
class ViewRenderer;
struct Swatches;
typedef struct _cairo cairo_t;

/// The off-screen copy of the view: everything is drawn here, and paints copy
/// it to the window, the one place the window is drawn on. It has the
/// window's device pixels, scale × scale of them for each unit of the view,
/// which stays in the window's units. It remembers what its last drawing
/// could change, so that the next one draws only that again.
class BackBuffer
{
public:
    BackBuffer(const wxSize& size, int scale);
    ~BackBuffer();

    /// A buffer of the new size (in the view's units) and scale, drawn whole
    /// at the next Draw; at least one unit each way.
    void Replace(const wxSize& size, int scale);
    /// In the view's units.
    wxSize GetSize() const { return m_size; }
    int GetScale() const { return m_scale; }
    /// The next Draw draws the whole view.
    void Invalidate();
    /// Draws, within the view's area, what can have changed since the last
    /// time: the swatch row and the cells as they were and as they are.
    /// Returns the area drawn, which the window must show again.
    wxRect Draw(ViewRenderer& renderer, const wxImage& image, const CanvasSettings& view, const Swatches& swatches);
    /// Draws one cell with the grid on its edges; returns the area drawn.
    wxRect DrawCell(ViewRenderer& renderer, const wxImage& image, const CanvasSettings& view, int x, int y);
    /// Copies the buffer onto a paint's cairo context, which the toolkit has
    /// already cut to the damaged region.
    void PaintOnto(cairo_t* window);

private:
    wxRect ChangingArea(const wxImage& image, const CanvasSettings& view) const;

    std::unique_ptr<wxBitmap> m_bitmap;
    wxSize m_size;
    int m_scale = 1;
    wxMemoryDC m_dc;
    std::unique_ptr<Painter> m_painter;
    /// What the last drawing could change.
    wxRect m_changing;
    /// The height of the status text's font, which can reach below the swatches.
    int m_textHeight = 0;
};
