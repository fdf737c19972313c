#pragma once

#include "canvas/BackBuffer.h"
#include "canvas/CanvasSettings.h"
#include "image/EditedImage.h"
#include "canvas/ViewRenderer.h"

#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/window.h>

class DocumentListener;
class wxConfigBase;

/// The editing view: shows the edited image, which it owns, as enlarged cells
/// and paints cells with the mouse and keys.
class ImageCanvas : public wxWindow
{
public:
    /// The view's settings come from the configuration store and go back to it
    /// when the canvas is destroyed; the listener hears of every edit.
    ImageCanvas(wxWindow* parent, wxConfigBase& config, DocumentListener& listener);
    ~ImageCanvas() override;

    /// Shows the file's image; a file that fails leaves the image as it was.
    bool LoadImageFile(const wxString& fileName, wxBitmapType type);
    bool SaveImageFile(const wxString& fileName, wxBitmapType type);
    /// A white image of that size; clears the modified flag, does not redraw.
    void NewBlankImage(int width, int height);
    /// Keeps the top-left content; new cells are transparent. Ignores sizes that are not positive.
    void ResizeImage(const wxSize& size);
    void ZoomIn();
    void ZoomOut();
    void GetSettings(CanvasSettings* settings) const;
    void SetSettings(const CanvasSettings& settings, bool redraw);
    const wxImage& GetImage() const { return m_edited.GetImage(); }
    bool IsModified() const { return m_edited.IsModified(); }

    /// Renders the view into the back buffer and has the window show it.
    void Redraw();
    /// Renders the view with these settings onto any device context: the back
    /// buffer or a printer page.
    void DrawView(wxDC& dc, const CanvasSettings& settings);
    /// Paints one cell of the image and of the window; cells outside the image are ignored.
    void SetPixel(int x, int y, const wxColour& colour);
    /// Lets the user replace a colour through the colour dialog.
    void ChooseColour(wxColour& target);

    /// The back buffer only grows: a window that shrinks and grows again within it costs no new one.
    wxSize GetBackBufferSize() const { return m_backBuffer.GetSize(); }
    const wxColour& GetPrimaryColour() const { return m_primaryColour; }
    const wxColour& GetSecondaryColour() const { return m_secondaryColour; }

private:
    Swatches CurrentSwatches() const;
    /// Device pixels per unit of the window on the display it is on now.
    int DisplayScale() const;
    void PaintAt(const wxPoint& point, const wxColour& colour);

    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    wxColour m_primaryColour;
    wxColour m_secondaryColour;
    EditedImage m_edited;
    CanvasSettings m_settings;
    wxCursor m_pencilCursor;
    wxColour m_maskColour;
    BackBuffer m_backBuffer;
    ViewRenderer m_renderer;
    wxConfigBase& m_config;
    DocumentListener& m_listener;

    wxDECLARE_EVENT_TABLE();
};
