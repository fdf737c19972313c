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
    /// The desktop entry's name, which the window's class and app id repeat.
    static constexpr const char* APP_ID = "io.github.pixwell.Pixwell";

    bool OnInit() override;
    int OnExit() override;

    /// Everything OnInit does once the arguments are known: services, frame, the file to open.
    static MainFrame* Start(const wxArrayString& arguments);
    /// The arguments the toolkit left after GTK took its own options (given),
    /// with those it dropped for not being UTF-8 put back in their places from
    /// the NUL-separated bytes the system passed (raw), in the file-name
    /// encoding, so that the file such an argument names still opens.
    static wxArrayString ArgumentsFromCommandLine(const wxArrayString& given, const std::string& raw);
    /// Deletes the process-wide objects; deleting the store commits it.
    static void Finish();
};
