#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "help/ImagePrintout.h"
#include "resources/pixwell.xpm"

#include <wx/msgdlg.h>
#include <wx/printdlg.h>

void MainFrame::OnPrintCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_PRINT:
    {
        wxPrintDialogData dialogData(*g_printData);
        wxPrinter printer(&dialogData);
        ImagePrintout printout("Quillet Printout", m_fileName, m_canvas);
        if (printer.Print(this, &printout, true))
            *g_printData = printer.GetPrintDialogData().GetPrintData();
        else if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
            wxMessageBox("There was a printing error.  Check your settings.", "", wxOK | wxICON_ERROR, nullptr);
        break;
    }
    case ID_PRINT_SETUP:
    {
        wxPrintDialogData dialogData(*g_printData);
        // This toolkit has no separate printer setup dialog: the print dialog stands in for it.
        wxPrintDialog dialog(this, &dialogData);
        dialog.ShowModal();
        *g_printData = dialog.GetPrintDialogData().GetPrintData();
        break;
    }
    case ID_PAGE_SETUP:
    {
        *g_pageSetupData = *g_printData;
        wxPageSetupDialog dialog(this, g_pageSetupData);
        dialog.ShowModal();
        *g_printData = dialog.GetPageSetupData().GetPrintData();
        *g_pageSetupData = dialog.GetPageSetupData();
        break;
    }
    case ID_PREVIEW:
    {
        wxPrintDialogData dialogData(*g_printData);
        auto* forPrinting = new ImagePrintout("Quillet Print Preview", m_fileName, m_canvas);
        auto* forDisplay = new ImagePrintout("Quillet Print Preview", m_fileName, m_canvas);
        auto* preview = new wxPrintPreview(forDisplay, forPrinting, &dialogData);
        preview->SetZoom(35);
        if (!preview->IsOk())
        {
            delete preview;
            wxMessageBox("There was a problem generating the preview.", "", wxOK | wxICON_ERROR, nullptr);
            break;
        }
        auto* frame = new wxPreviewFrame(preview, this, "Quillet Print Preview", wxDefaultPosition, wxSize(600, 600),
                                         wxDEFAULT_FRAME_STYLE, "frame");
        frame->Centre(wxBOTH);
        frame->Initialize();
        frame->Show(true);
        frame->SetIcon(wxIcon(pixwell_xpm));
        break;
    }
    default:
        break;
    }
}
