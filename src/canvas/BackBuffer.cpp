#include "canvas/BackBuffer.h"

#include "canvas/Painter.h"
#include "canvas/ViewGeometry.h"
#include "canvas/ViewRenderer.h"

#include <cairo.h>

#include <algorithm>

BackBuffer::BackBuffer(const wxSize& size, int scale)
{
    Replace(size, scale);
}

BackBuffer::~BackBuffer()
{
    m_dc.SelectObject(wxNullBitmap);
}

void BackBuffer::Replace(const wxSize& size, int scale)
{
    m_dc.SelectObject(wxNullBitmap);
    // A bitmap needs at least one pixel each way, even for a window squeezed flat.
    m_size = wxSize(std::max(1, size.x), std::max(1, size.y));
    m_scale = scale;
    m_bitmap.reset(new wxBitmap);
    m_bitmap->CreateWithDIPSize(m_size, scale);
    m_dc.SelectObject(*m_bitmap);
    m_painter.reset(new Painter(&m_dc));
    m_painter->SetFixedFont();
    m_textHeight = m_dc.GetCharHeight();
    Invalidate();
}

void BackBuffer::Invalidate()
{
    m_changing = wxRect(GetSize());
}

// The rest of the view stays white from one drawing to the next.
wxRect BackBuffer::Draw(ViewRenderer& renderer, const wxImage& image, const CanvasSettings& view,
                        const Swatches& swatches)
{
    const wxRect changing = ChangingArea(image, view);
    const wxRect damaged = wxRect(0, 0, view.viewWidth, view.viewHeight).Intersect(changing.Union(m_changing));
    m_changing = changing;
    if (damaged.IsEmpty())
        return damaged;
    m_painter->SetClipping(damaged);
    renderer.DrawView(*m_painter, image, view, swatches);
    m_painter->ResetClipping();
    return damaged;
}

// The swatch row reaches down to the cells' top or below its text, whichever
// is lower; without an image the message can be anywhere.
wxRect BackBuffer::ChangingArea(const wxImage& image, const CanvasSettings& view) const
{
    using namespace ViewGeometry;
    if (!HasCells(image))
        return wxRect(0, 0, view.viewWidth, view.viewHeight);
    const int rowBottom = std::max(view.originY, SWATCH_TOP + std::max(SWATCH_SIZE, m_textHeight));
    return wxRect(0, 0, view.viewWidth, rowBottom).Union(CellsCover(image.GetWidth(), image.GetHeight(), view));
}

wxRect BackBuffer::DrawCell(ViewRenderer& renderer, const wxImage& image, const CanvasSettings& view, int x,
                            int y)
{
    return renderer.DrawCell(*m_painter, image, view, x, y);
}

// The window's context is in the window's units; scaled down by the
// buffer's scale, each buffer pixel meets one device pixel, copied as it is.
void BackBuffer::PaintOnto(cairo_t* window)
{
    cairo_surface_t* buffer = cairo_get_target(static_cast<cairo_t*>(m_dc.GetHandle()));
    cairo_surface_flush(buffer);
    cairo_save(window);
    cairo_scale(window, 1.0 / m_scale, 1.0 / m_scale);
    cairo_set_source_surface(window, buffer, 0, 0);
    cairo_set_operator(window, CAIRO_OPERATOR_SOURCE);
    cairo_paint(window);
    cairo_restore(window);
}
