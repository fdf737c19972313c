#pragma once

#include <wx/app.h>
#include <wx/arrstr.h>

#include <string>

class MainFrame;
class wxConfigBase;
class wxPrintData;
class wxPageSetupDialogData;

/// The command-line arguments; element 0 is the program's path as it was given.
extern wxArrayString g_commandLine;
/// The one configuration store ("Pixwell" by "Vell_Applications").
extern wxConfigBase* g_config;
/// Print settings shared by the print commands for the length of the run.
extern wxPrintData* g_printData;
extern wxPageSetupDialogData* g_pageSetupData;

/// The application object: sets up the process-wide services and the main frame.
class EditorApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;

    /// Everything OnInit does once the arguments are known: services, frame, the file to open.
    static MainFrame* Start(const wxArrayString& arguments);
    /// The NUL-separated arguments as the system passed them; one that is not
    /// UTF-8 is read byte by byte as Latin-1 rather than dropped.
    static wxArrayString ArgumentsFromCommandLine(const std::string& bytes);
    /// Deletes the process-wide objects; deleting the store commits it.
    static void Finish();
};
