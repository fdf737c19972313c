#include "help/PrintCommands.h"

#include "prompts/UserPrompts.h"
#include "help/ImagePrintout.h"

#include <wx/printdlg.h>
#include <wx/toplevel.h>

void PrintCommands::Print(wxWindow* parent, wxPrintData& printData, const wxString& documentPath, ImageCanvas* canvas)
{
    wxPrintDialogData dialogData(printData);
    wxPrinter printer(&dialogData);
    ImagePrintout printout("Quillet Printout", documentPath, canvas);
    if (printer.Print(parent, &printout, true))
        printData = printer.GetPrintDialogData().GetPrintData();
    else if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
        UserPrompts::ShowError(_("There was a printing error.  Check your settings."), "");
}

// The toolkit dropped the dialog data's setup flag after 2.8, and GTK has no
// separate printer setup dialog (its print factory offers none): the print
// dialog, where the printer and its options are chosen, stands in for it.
void PrintCommands::PrinterSetup(wxWindow* parent, wxPrintData& printData)
{
    wxPrintDialogData dialogData(printData);
    wxPrintDialog dialog(parent, &dialogData);
    dialog.ShowModal();
    printData = dialog.GetPrintDialogData().GetPrintData();
}

void PrintCommands::PageSetup(wxWindow* parent, wxPrintData& printData, wxPageSetupDialogData& pageSetupData)
{
    pageSetupData = printData;
    wxPageSetupDialog dialog(parent, &pageSetupData);
    dialog.ShowModal();
    printData = dialog.GetPageSetupData().GetPrintData();
    pageSetupData = dialog.GetPageSetupData();
}

void PrintCommands::Preview(wxTopLevelWindow* parent, const wxPrintData& printData, const wxString& documentPath,
                            ImageCanvas* canvas)
{
    wxPrintDialogData dialogData(printData);
    // The preview shows one printout and prints the other from its Print
    // button; it owns and deletes both.
    auto* forPrinting = new ImagePrintout("Quillet Print Preview", documentPath, canvas);
    auto* forDisplay = new ImagePrintout("Quillet Print Preview", documentPath, canvas);
    auto* preview = new wxPrintPreview(forDisplay, forPrinting, &dialogData);
    preview->SetZoom(35);
    if (!preview->IsOk())
    {
        delete preview;
        UserPrompts::ShowError(_("There was a problem generating the preview."), "");
        return;
    }
    auto* frame = new wxPreviewFrame(preview, parent, "Quillet Print Preview", wxDefaultPosition, wxSize(600, 600),
                                     wxDEFAULT_FRAME_STYLE, "frame");
    frame->Centre(wxBOTH);
    frame->Initialize();
    frame->Show(true);
    frame->SetIcon(parent->GetIcon());
}
