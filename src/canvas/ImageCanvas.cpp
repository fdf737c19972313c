#include "canvas/ImageCanvas.h"

#include "canvas/DocumentListener.h"
#include "canvas/Painter.h"
#include "prompts/UserPrompts.h"
#include "canvas/ViewGeometry.h"
#include "formats/ImageFormats.h"

#include <wx/utils.h>

#include <algorithm>
#include <cmath>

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
      m_pencilCursor(wxCURSOR_PENCIL),
      m_maskColour(ImageFormats::TRANSPARENT_RED, ImageFormats::TRANSPARENT_GREEN, ImageFormats::TRANSPARENT_BLUE),
      m_backBuffer(wxSize(ViewGeometry::FIRST_BUFFER_WIDTH, ViewGeometry::FIRST_BUFFER_HEIGHT), DisplayScale()),
      m_config(config),
      m_listener(listener)
{
    SetBackgroundColour(*wxWHITE);
    // The back buffer covers every pixel of the window, so nothing needs erasing first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(m_pencilCursor);
    // A font of its own: without one, every paint's device context asks the
    // theme for the default font, which costs more than the painting.
    SetFont(GetFont());
    m_settings.LoadFromConfig(&m_config);
    GetClientSize(&m_settings.viewWidth, &m_settings.viewHeight);
    Redraw();
}

ImageCanvas::~ImageCanvas()
{
    m_settings.SaveToConfig(&m_config);
}

bool ImageCanvas::LoadImageFile(const wxString& fileName, wxBitmapType type)
{
    {
        // A large file takes seconds; the pointer says so meanwhile.
        wxBusyCursor busy;
        if (!m_edited.Load(fileName, type))
            return false;
    }
    if (m_edited.HasPartialAlpha())
        UserPrompts::ShowNotice(_("Image has alpha support!"));
    Redraw();
    return true;
}

bool ImageCanvas::SaveImageFile(const wxString& fileName, wxBitmapType type)
{
    wxBusyCursor busy;
    return m_edited.Save(fileName, type);
}

void ImageCanvas::NewBlankImage(int width, int height)
{
    m_edited.NewBlank(width, height);
}

void ImageCanvas::ResizeImage(const wxSize& size)
{
    if (m_edited.Resize(size))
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

// Only what can have changed is drawn and shown; what lies beyond the window
// after a shrink is drawn when it grows again.
void ImageCanvas::Redraw()
{
    const int scale = DisplayScale();
    if (m_backBuffer.GetScale() != scale)
        m_backBuffer.Replace(m_backBuffer.GetSize(), scale);
    CanvasSettings shown = m_settings;
    GetClientSize(&shown.viewWidth, &shown.viewHeight);
    const wxRect damaged = m_backBuffer.Draw(m_renderer, m_edited.GetImage(), shown, CurrentSwatches());
    if (!damaged.IsEmpty())
        RefreshRect(damaged, false);
}

void ImageCanvas::DrawView(wxDC& dc, const CanvasSettings& settings)
{
    Painter painter(&dc);
    m_renderer.DrawView(painter, m_edited.GetImage(), settings, CurrentSwatches());
}

Swatches ImageCanvas::CurrentSwatches() const
{
    return {m_primaryColour, m_secondaryColour, m_maskColour};
}

// The toolkit's scale factors are whole numbers on every display it knows.
int ImageCanvas::DisplayScale() const
{
    return std::max(1, static_cast<int>(std::lround(GetContentScaleFactor())));
}

void ImageCanvas::SetPixel(int x, int y, const wxColour& colour)
{
    if (!m_edited.PaintCell(x, y, colour))
        return;
    const wxRect touched = m_backBuffer.DrawCell(m_renderer, m_edited.GetImage(), m_settings, x, y);
    // Shown at the toolkit's next frame, with every cell painted since: the
    // window system delivers a drag's moves once a frame anyway.
    RefreshRect(touched, false);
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
    PaintAt(event.GetPosition(), event.GetButton() == wxMOUSE_BTN_LEFT ? m_primaryColour : m_secondaryColour);
}

// A release ends nothing: each press and move paints its own cell. The table
// still takes the releases, so that they do not travel on to the frame.
void ImageCanvas::OnMouseUp(wxMouseEvent&)
{
}

void ImageCanvas::OnMouseMove(wxMouseEvent& event)
{
    if (event.LeftIsDown() || event.RightIsDown())
        PaintAt(event.GetPosition(), event.LeftIsDown() ? m_primaryColour : m_secondaryColour);
}

// Without an image there are no cells, and the point is not looked at.
void ImageCanvas::PaintAt(const wxPoint& point, const wxColour& colour)
{
    if (!m_edited.HasImage())
        return;
    const wxPoint cell = ViewGeometry::CellAt(point.x, point.y, m_settings);
    SetPixel(cell.x, cell.y, colour);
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

// The back buffer goes to the window as it is, pixel for pixel, straight into
// the toolkit's own cairo context of this paint: a device context would cost
// more to make than the copy. A window that has moved to a display of
// another scale is painted whole, and the buffer is drawn again at the new
// scale first: the toolkit tells of the change by nothing else.
void ImageCanvas::OnPaint(wxPaintEvent&)
{
    if (m_backBuffer.GetScale() != DisplayScale())
        Redraw();
    m_backBuffer.PaintOnto(GTKPaintContext());
}

void ImageCanvas::OnSize(wxSizeEvent& event)
{
    const wxSize size = event.GetSize();
    const bool grown = size.x > m_settings.viewWidth || size.y > m_settings.viewHeight;
    m_settings.viewWidth = size.x;
    m_settings.viewHeight = size.y;
    const wxSize buffer = m_backBuffer.GetSize();
    const bool outgrown = buffer.x < size.x || buffer.y < size.y;
    if (outgrown)
        m_backBuffer.Replace(size, DisplayScale());
    else if (grown)
        m_backBuffer.Invalidate();
    if (outgrown || grown)
        Redraw();
}
