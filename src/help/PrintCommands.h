#pragma once

#include <wx/string.h>

class ImageCanvas;
class wxPageSetupDialogData;
class wxPrintData;
class wxTopLevelWindow;
class wxWindow;

/// The print commands, reached by their command ids alone: no menu item or
/// tool offers them. Each starts from the print data it is given and keeps there what the user confirmed, so the next command starts
/// with the printer and options just used.
namespace PrintCommands
{

/// Shows the print dialog and prints the canvas's view as one page.
void Print(wxWindow* parent, wxPrintData& printData, const wxString& documentPath, ImageCanvas* canvas);
/// This toolkit has no separate printer setup dialog: the print dialog stands in for it.
void PrinterSetup(wxWindow* parent, wxPrintData& printData);
void PageSetup(wxWindow* parent, wxPrintData& printData, wxPageSetupDialogData& pageSetupData);
/// Opens a preview window over the parent, with the parent's icon.
void Preview(wxTopLevelWindow* parent, const wxPrintData& printData, const wxString& documentPath, ImageCanvas* canvas);

} // namespace PrintCommands
