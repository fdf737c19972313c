#pragma once

#include "canvas/CanvasSettings.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdint>

class wxDC;
typedef struct _cairo_surface cairo_surface_t;

/// The pixels behind a device context that draws into memory a whole number
/// of device pixels per unit, as many as its content scale (the back buffer,
/// any memory bitmap), written directly: a fill or the cells of a view then
/// cost a store per pixel instead of a drawing call per shape. For any other
/// device context (a printer page, a zoomed preview) it is not usable, and
/// drawing goes through the context.
class RasterTarget
{
public:
    /// Not usable at all when not wanted.
    RasterTarget(wxDC& dc, bool wanted);

    bool IsOk() const { return m_surface != nullptr; }
    /// Device pixels per unit of the context.
    int GetScale() const { return m_scale; }
    /// Fills the rectangle, cut to the area (both in the context's units).
    void Fill(const wxRect& rect, const wxColour& colour, const wxRect& area);
    /// The image's cells, and the grid over them when the settings ask for
    /// one, within the area (in the context's units).
    void DrawCells(const wxImage& image, const CanvasSettings& settings, const wxRect& area);

private:
    /// The area in device pixels of the view, cut to the surface; what the
    /// context drew before is in the pixels from now on.
    wxRect Reachable(const wxRect& area) const;
    std::uint32_t* At(int x, int y) const;
    void Written(const wxRect& rect);

    cairo_surface_t* m_surface = nullptr;
    unsigned char* m_data = nullptr;
    int m_stride = 0;
    int m_scale = 1;
    /// Where the context's unit (0, 0) lies on the surface, in device pixels.
    wxPoint m_origin;
    wxSize m_size;
};
