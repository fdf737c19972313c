/*
 * Prints the canvas's view as a job of one page. The print framework learns the page range from
 * GetPageInfo and HasPage, then calls OnPrintPage, which hands its device context to DrawPage.
 * There the canvas fills in its settings, the page's scale and size replace the view's, and the
 * canvas draws with the result.
 */
#include "help/ImagePrintout.h"

#include "canvas/CanvasSettings.h"
#include "canvas/ImageCanvas.h"


ImagePrintout::ImagePrintout(const char* title, const wxString& documentPath, ImageCanvas* canvas)
    : wxPrintout(title),
      m_canvas(canvas),
      m_documentPath(documentPath)
{
    ResetLayout();
}

bool ImagePrintout::HasPage(int page)
{
    return page == 1;
}

bool ImagePrintout::OnPrintPage(int)
{
    wxDC* dc = GetDC();
    // Returning false makes the framework cancel the job.
    if (!dc)
        return false;
    DrawPage(dc);
    return true;
}

void ImagePrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = 1;
    *pageFrom = 1;
    *pageTo = 1;
}

void ImagePrintout::ResetLayout()
{
    m_pixelScale = 1.0;
    m_pageWidth = 100;
    m_pageHeight = 100;
    m_marginLeft = 10;
    m_marginTop = 10;
}

wxString ImagePrintout::HeaderText(const wxString& documentPath, const wxDateTime& when)
{
    const wxString name = documentPath.empty() ? _("untitled") : documentPath;
    return wxString::Format("%s  %s ", name, when.Format("%a %d %b %Y  %H:%M:%S"));
}

void ImagePrintout::DrawPage(wxDC* dc)
{
    if (!m_canvas)
        return;
    // Each page starts from the default layout, so values put in the layout fields beforehand do
    // not last.
    ResetLayout();
    CanvasSettings page;
    m_canvas->GetSettings(&page);
    page.pixelSize = static_cast<int>(m_pixelScale);
    page.viewWidth = m_pageWidth;
    page.viewHeight = m_pageHeight;

    // Moves the origin to the margins, so the view starts at 0, 0 and the header, drawn at y =
    // m_pageHeight, begins right below it.
    dc->SetDeviceOrigin(m_marginLeft, m_marginTop);
    m_canvas->DrawView(*dc, page);

    const wxString header = HeaderText(m_documentPath, wxDateTime::Now());
    // The header's size follows the page: 1.5 % of the printed view's height.
    const wxFont font(static_cast<int>(m_pageHeight * 0.015), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                      wxFONTWEIGHT_NORMAL, false, "", wxFONTENCODING_DEFAULT);
    dc->SetFont(font);
    dc->SetTextForeground(*wxBLACK);
    dc->DrawText(header, 0, m_pageHeight);
}
