#pragma once

#include <wx/datetime.h>
#include <wx/print.h>

class ImageCanvas;

/// One page: the canvas's view at one device unit per image pixel, with a
/// line naming the document and the time of printing below it.
class ImagePrintout : public wxPrintout
{
public:
    ImagePrintout(const char* title, const wxString& documentPath, ImageCanvas* canvas);
    ~ImagePrintout() override = default;

    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    void DrawPage(wxDC* dc);
    void ResetLayout();
    /// The line below the view: the document's name, two spaces, the time and a space.
    static wxString HeaderText(const wxString& documentPath, const wxDateTime& when);

    ImageCanvas* m_canvas;
    double m_pixelScale;
    int m_pageWidth;
    int m_pageHeight;
    int m_marginLeft;
    int m_marginTop;
    wxString m_documentPath;
};
