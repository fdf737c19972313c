#include "canvas/ImageCanvas.h"

#include "canvas/DocumentListener.h"
#include "canvas/Painter.h"
#include "canvas/UserPrompts.h"
#include "canvas/ViewGeometry.h"
#include "canvas/formats/ImageFile.h"
#include "canvas/formats/ImageFormats.h"

#include <wx/dcclient.h>
#include <wx/region.h>
#include <wx/rawbmp.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <vector>

wxBEGIN_EVENT_TABLE(ImageCanvas, wxWindow)
    EVT_LEFT_DOWN(ImageCanvas::OnMouseDown)
    EVT_LEFT_UP(ImageCanvas::OnMouseUp)
    EVT_RIGHT_DOWN(ImageCanvas::OnMouseDown)
    EVT_RIGHT_UP(ImageCanvas::OnMouseUp)
    EVT_MOTION(ImageCanvas::OnMouseMove)
    EVT_CHAR(ImageCanvas::OnChar)
    EVT_PAINT(ImageCanvas::OnPaint)
    EVT_SIZE(ImageCanvas::OnSize)
wxEND_EVENT_TABLE()

ImageCanvas::ImageCanvas(wxWindow* parent, wxConfigBase& config, DocumentListener& listener)
    // A plain window named "panel", not a wxPanel: it never scrolls and has no
    // tab traversal. The frame sizes it to its client area whatever it starts at.
    : wxWindow(parent, -1, wxPoint(10, 10), wxSize(200, 200), wxWANTS_CHARS, "panel"),
      m_primaryColour(*wxBLUE),
      m_secondaryColour(*wxLIGHT_GREY),
      m_modified(false),
      m_pencilCursor(wxCURSOR_PENCIL),
      m_maskColour(ImageFormats::TRANSPARENT_RED, ImageFormats::TRANSPARENT_GREEN, ImageFormats::TRANSPARENT_BLUE),
      m_config(config),
      m_listener(listener)
{
    SetBackgroundColour(*wxWHITE);
    // The back buffer covers every pixel of the window, so nothing needs erasing first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(m_pencilCursor);
    m_settings.LoadFromConfig(&m_config);
    GetClientSize(&m_settings.viewWidth, &m_settings.viewHeight);
    ReplaceBackBuffer(wxSize(300, 400));
}

ImageCanvas::~ImageCanvas()
{
    m_settings.SaveToConfig(&m_config);
    m_bufferDC.SelectObject(wxNullBitmap);
}

bool ImageCanvas::HasImage() const
{
    return m_image.IsOk() && m_image.GetWidth() > 0 && m_image.GetHeight() > 0;
}

void ImageCanvas::ApplyMaskColour()
{
    m_image.SetMaskColour(m_maskColour.Red(), m_maskColour.Green(), m_maskColour.Blue());
}

bool ImageCanvas::LoadImageFile(const wxString& fileName, wxBitmapType type)
{
    // Read aside, so that a file that fails halfway leaves the image as it was
    // rather than half decoded.
    wxImage loaded;
    FileRecord record;
    {
        // A large file takes seconds; the pointer says so meanwhile.
        wxBusyCursor busy;
        if (!ImageFile::Read(loaded, fileName, type, &record))
            return false;
    }
    m_image = loaded;
    m_fileRecord = std::move(record);
    if (ImageFile::HasPartialAlpha(m_image))
        UserPrompts::ShowNotice("Image has alpha support!");
    m_modified = false;
    Redraw();
    return true;
}

bool ImageCanvas::SaveImageFile(const wxString& fileName, wxBitmapType type)
{
    if (!HasImage())
        return false;
    wxBusyCursor busy;
    if (!ImageFile::Write(m_image, fileName, type, &m_fileRecord))
        return false;
    m_modified = false;
    return true;
}

void ImageCanvas::NewBlankImage(int width, int height)
{
    m_image = wxImage();
    m_fileRecord = FileRecord();
    if (width > 0 && height > 0)
    {
        m_image.Create(width, height, false);
        std::memset(m_image.GetData(), 255, static_cast<size_t>(width) * height * 3);
    }
    m_modified = false;
}

void ImageCanvas::ResizeImage(const wxSize& size)
{
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return;
    if (m_image.IsOk())
    {
        ApplyMaskColour();
        m_image.Resize(size, wxPoint(0, 0), -1, -1, -1);
    }
    else
    {
        // After a failed load there is nothing to keep: every cell of the new size is transparent.
        m_image.Create(size, false);
        m_image.SetRGB(wxRect(size), m_maskColour.Red(), m_maskColour.Green(), m_maskColour.Blue());
        ApplyMaskColour();
    }
    Redraw();
}

void ImageCanvas::ZoomIn()
{
    m_settings.pixelSize = std::min(m_settings.pixelSize + 1, static_cast<std::int32_t>(CanvasSettings::MAX_PIXEL_SIZE));
    Redraw();
}

void ImageCanvas::ZoomOut()
{
    m_settings.pixelSize = std::max(m_settings.pixelSize - 1, static_cast<std::int32_t>(CanvasSettings::MIN_PIXEL_SIZE));
    Redraw();
}

void ImageCanvas::GetSettings(CanvasSettings* settings) const
{
    if (settings)
        *settings = m_settings;
}

void ImageCanvas::SetSettings(const CanvasSettings& settings, bool redraw)
{
    m_settings = settings;
    if (redraw)
        Redraw();
}

wxImage& ImageCanvas::GetImage()
{
    return m_image;
}

bool ImageCanvas::IsModified() const
{
    return m_modified;
}

// The whole buffer is drawn, also where it lies beyond the window after a
// shrink: a window that grows again within it then uncovers the current view.
void ImageCanvas::Redraw()
{
    CanvasSettings buffer = m_settings;
    buffer.viewWidth = m_backBuffer->GetWidth();
    buffer.viewHeight = m_backBuffer->GetHeight();
    DrawView(m_bufferDC, buffer);
    Refresh(false);
}

void ImageCanvas::ReplaceBackBuffer(const wxSize& size)
{
    m_bufferDC.SelectObject(wxNullBitmap);
    // A bitmap needs at least one pixel each way, even for a window squeezed flat.
    m_backBuffer.reset(new wxBitmap(std::max(1, size.x), std::max(1, size.y)));
    m_bufferDC.SelectObject(*m_backBuffer);
    m_painter.reset(new Painter(&m_bufferDC));
    Redraw();
}

void ImageCanvas::DrawView(wxDC& dc, const CanvasSettings& settings)
{
    Painter painter(&dc);
    painter.SetColour(*wxWHITE);
    painter.SetFillStyle(Painter::FILL_SOLID);
    painter.DrawRect(0, 0, settings.viewWidth, settings.viewHeight);
    painter.SetFixedFont();
    if (!HasImage())
    {
        painter.SetColour(*wxBLACK);
        painter.DrawText(10, 10, "No XPM image loaded.");
        return;
    }
    DrawSwatches(painter, settings);
    painter.DrawText(settings.originX + 60, 5,
                     wxString::Format("Image %dx%d Zoom %dx", m_image.GetWidth(), m_image.GetHeight(), settings.pixelSize));
    DrawCells(painter, settings);
    DrawGrid(painter, settings);
}

void ImageCanvas::DrawSwatches(Painter& painter, const CanvasSettings& settings)
{
    const int x = settings.originX;
    painter.SetFillStyle(Painter::FILL_SOLID);
    painter.SetColour(m_primaryColour);
    painter.DrawRect(x, 5, 15, 15);
    painter.SetColour(m_secondaryColour);
    painter.DrawRect(x + 20, 5, 15, 15);
    painter.SetColour(m_maskColour);
    painter.DrawRect(x + 40, 5, 15, 15);
    painter.SetColour(*wxBLACK);
    painter.SetFillStyle(Painter::FILL_NONE);
    painter.DrawRect(x, 5, 15, 15);
    painter.DrawRect(x + 20, 5, 15, 15);
}

// The cells that the device context can show go out as one bitmap, each image
// pixel repeated over its cell: the cost follows the drawable area, not the
// image, and the result equals one solid square per cell. The bitmap is kept
// between calls and written in place, since a fresh one per frame costs ten
// times the drawing in page faults.
void ImageCanvas::DrawCells(Painter& painter, const CanvasSettings& settings)
{
    const wxRect area = painter.DrawableArea();
    const wxRect cells = ViewGeometry::CellsMeeting(area, m_image.GetWidth(), m_image.GetHeight(), settings);
    if (cells.IsEmpty())
        return;
    const int ps = settings.pixelSize;
    wxRect span(ViewGeometry::CellRect(cells.x, cells.y, settings).GetTopLeft(), wxSize(cells.width * ps, cells.height * ps));
    span.Intersect(area);
    if (!m_cellStrip || m_cellStrip->GetSize() != span.GetSize())
        m_cellStrip.reset(new wxBitmap(span.width, span.height, 24));

    std::vector<int> sourceOffset(span.width);
    for (int x = 0; x < span.width; ++x)
        sourceOffset[x] = (span.x + x - settings.originX) / ps * 3;
    const size_t imageRowBytes = static_cast<size_t>(m_image.GetWidth()) * 3;
    {
        wxNativePixelData pixels(*m_cellStrip);
        wxNativePixelData::Iterator rowStart(pixels);
        for (int y = 0; y < span.height; ++y, rowStart.OffsetY(pixels, 1))
        {
            const unsigned char* in = m_image.GetData() + (span.y + y - settings.originY) / ps * imageRowBytes;
            wxNativePixelData::Iterator out = rowStart;
            for (int x = 0; x < span.width; ++x, ++out)
            {
                const unsigned char* pixel = in + sourceOffset[x];
                out.Red() = pixel[0];
                out.Green() = pixel[1];
                out.Blue() = pixel[2];
            }
        }
    }
    painter.DrawBitmap(*m_cellStrip, span.x, span.y);
}

void ImageCanvas::DrawGrid(Painter& painter, const CanvasSettings& settings)
{
    const int ps = settings.pixelSize;
    if (!settings.showGrid || ps <= 2 || !HasImage())
        return;
    const int ox = settings.originX;
    const int oy = settings.originY;
    const int width = m_image.GetWidth() * ps;
    const int height = m_image.GetHeight() * ps;
    painter.SetColour(*wxBLACK);
    painter.SetFillStyle(Painter::FILL_NONE);
    painter.DrawRect(ox, oy, width + 1, height + 1);

    // Only the lines through the drawable area, cut a little beyond its edges
    // so that no line end falls inside it unless it is a real end.
    const wxRect area = painter.DrawableArea();
    const wxRect cells = ViewGeometry::CellsMeeting(area, m_image.GetWidth(), m_image.GetHeight(), settings);
    if (cells.IsEmpty())
        return;
    const int left = std::max(ox, area.x - 2);
    const int right = std::min(ox + width, area.GetRight() + 2);
    const int top = std::max(oy, area.y - 2);
    const int bottom = std::min(oy + height, area.GetBottom() + 2);
    for (int r = cells.y; r < cells.GetBottom() + 1; ++r)
        painter.DrawLine(left, oy + r * ps, right, oy + r * ps);
    for (int c = cells.x; c < cells.GetRight() + 1; ++c)
        painter.DrawLine(ox + c * ps, top, ox + c * ps, bottom);
}

void ImageCanvas::SetPixel(int x, int y, const wxColour& colour)
{
    if (!HasImage() || x < 0 || y < 0 || x >= m_image.GetWidth() || y >= m_image.GetHeight())
        return;
    m_image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
    // A kept alpha channel must not hide what was painted: the cell is opaque,
    // or transparent when painted with the transparent colour.
    if (m_image.HasAlpha())
        m_image.SetAlpha(x, y, colour == m_maskColour ? wxIMAGE_ALPHA_TRANSPARENT : wxIMAGE_ALPHA_OPAQUE);

    const wxRect cell = ViewGeometry::CellRect(x, y, m_settings);
    m_painter->SetColour(colour);
    m_painter->SetFillStyle(Painter::FILL_SOLID);
    // The toolkit draws a one-pixel rectangle with an outline as nothing at all.
    if (m_settings.pixelSize == 1)
        m_painter->DrawPoint(cell.x, cell.y);
    else
        m_painter->DrawRect(cell.x, cell.y, cell.width, cell.height);
    // Only the grid lines on this cell's edges can have been covered.
    const wxRect touched(cell.x, cell.y, cell.width + 1, cell.height + 1);
    m_painter->SetClipping(touched);
    DrawGrid(*m_painter, m_settings);
    m_painter->ResetClipping();
    // Shown now, not when the event loop next gets to it: a drag paints cell after cell.
    RefreshRect(touched, false);
    Update();

    m_modified = true;
    m_listener.DocumentChanged();
}

void ImageCanvas::ChooseColour(wxColour& target)
{
    const wxColour chosen = UserPrompts::Get().ChooseColour(this, target);
    if (!chosen.IsOk())
        return;
    target = chosen;
    Redraw();
}

void ImageCanvas::OnMouseDown(wxMouseEvent& event)
{
    if (!HasImage())
        return;
    const wxPoint cell = ViewGeometry::CellAt(event.GetX(), event.GetY(), m_settings);
    SetPixel(cell.x, cell.y, event.GetButton() == wxMOUSE_BTN_LEFT ? m_primaryColour : m_secondaryColour);
}

// A release ends nothing: each press and move paints its own cell. The table
// still takes the releases, so that they do not travel on to the frame.
void ImageCanvas::OnMouseUp(wxMouseEvent&)
{
}

void ImageCanvas::OnMouseMove(wxMouseEvent& event)
{
    if ((!event.LeftIsDown() && !event.RightIsDown()) || !HasImage())
        return;
    const wxPoint cell = ViewGeometry::CellAt(event.GetX(), event.GetY(), m_settings);
    SetPixel(cell.x, cell.y, event.LeftIsDown() ? m_primaryColour : m_secondaryColour);
}

void ImageCanvas::OnChar(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    // Consumed without effect: skipped, an arrow would go to keyboard
    // navigation and move the focus off the canvas, which wxWANTS_CHARS
    // asks for every key precisely to prevent.
    case WXK_ESCAPE:
    case WXK_LEFT:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_DOWN:
        break;
    case 'C':
    case 'c':
        ChooseColour(m_primaryColour);
        break;
    case 'V':
    case 'v':
        ChooseColour(m_secondaryColour);
        break;
    case 'G':
    case 'g':
        m_settings.showGrid = !m_settings.showGrid;
        Redraw();
        break;
    case 'I':
    case 'i':
        ZoomIn();
        break;
    case 'O':
    case 'o':
        ZoomOut();
        break;
    case 'T':
    case 't':
        m_primaryColour = m_maskColour;
        Redraw();
        break;
    default:
        event.Skip();
        break;
    }
}

// Only the damaged rectangles are copied, so exposing a strip costs a strip.
void ImageCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    for (wxRegionIterator damaged(GetUpdateRegion()); damaged; ++damaged)
    {
        const wxRect area = damaged.GetRect();
        dc.Blit(area.x, area.y, area.width, area.height, &m_bufferDC, area.x, area.y, wxCOPY, false);
    }
}

void ImageCanvas::OnSize(wxSizeEvent& event)
{
    m_settings.viewWidth = event.GetSize().GetWidth();
    m_settings.viewHeight = event.GetSize().GetHeight();
    if (m_backBuffer->GetWidth() < m_settings.viewWidth || m_backBuffer->GetHeight() < m_settings.viewHeight)
        ReplaceBackBuffer(wxSize(m_settings.viewWidth, m_settings.viewHeight));
}
