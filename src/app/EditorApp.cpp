#include "app/EditorApp.h"

#include "app/MainFrame.h"
#include "app/SessionLanguage.h"
#include "formats/ImageFile.h"
#include "services/SettingsStore.h"

#include <wx/cmndata.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/fs_zip.h>
#include <wx/stdpaths.h>

#include <gtk/gtk.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

wxArrayString g_commandLine;
wxConfigBase* g_config = nullptr;
wxPrintData* g_printData = nullptr;
wxPageSetupDialogData* g_pageSetupData = nullptr;

namespace {

void RegisterZipFileSystem()
{
    static bool registered = false;
    if (!registered)
        wxFileSystem::AddHandler(new wxZipFSHandler);
    registered = true;
}

// The toolkit's own handler shows a developer's dialog whose Stop button ends
// the program; users get the report on stderr instead, where it stays visible.
void ReportAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                     const wxString& message)
{
    const wxString report =
        wxString::Format("%s(%d): assertion \"%s\" failed in %s(): %s\n", file, line, condition, function, message);
    std::fputs(report.utf8_str(), stderr);
}

bool IsText(const std::string& argument)
{
    return argument.empty() || !wxString::FromUTF8(argument).empty();
}

} // namespace

wxArrayString EditorApp::ArgumentsFromCommandLine(const wxArrayString& given, const std::string& raw)
{
    std::vector<std::string> passed;
    for (size_t start = 0; start < raw.size();)
    {
        const size_t end = std::min(raw.find('\0', start), raw.size());
        passed.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    // The given arguments are the passed ones in order, less the options GTK
    // took and less those the toolkit dropped for not being UTF-8.
    wxArrayString arguments;
    size_t next = 0;
    for (const std::string& bytes : passed)
    {
        if (!IsText(bytes))
            arguments.Add(wxString(bytes.c_str(), *wxConvFileName));
        else if (next < given.size() && wxString::FromUTF8(bytes) == given[next])
            arguments.Add(given[next++]);
    }
    for (; next < given.size(); ++next)
        arguments.Add(given[next]);
    return arguments;
}

bool EditorApp::OnInit()
{
    wxSetAssertHandler(ReportAssertion);
    UseSessionLanguage(wxStandardPaths::Get().GetExecutablePath());
    std::ifstream raw("/proc/self/cmdline", std::ios::binary);
    Start(ArgumentsFromCommandLine(argv.GetArguments(),
                                   std::string(std::istreambuf_iterator<char>(raw), std::istreambuf_iterator<char>())));
    return true;
}

int EditorApp::OnExit()
{
    Finish();
    return 0;
}

MainFrame* EditorApp::Start(const wxArrayString& arguments)
{
    g_commandLine = arguments;
    g_config = new SettingsStore;
    ImageFile::RegisterImageHandlers();
    RegisterZipFileSystem();
    g_printData = new wxPrintData;
    g_printData->SetPaperId(wxPAPER_LETTER);
    g_printData->SetQuality(wxPRINT_QUALITY_HIGH);
    g_pageSetupData = new wxPageSetupDialogData;

    MainFrame* frame = new MainFrame;
    frame->Centre(wxBOTH);
    // Realized first, the window is shown at once at its size. Otherwise, under
    // a window manager, the toolkit holds the show back until the manager
    // reports the frame's extents, and GTK then lays the window out 2 pixels
    // wide: a Gtk-CRITICAL from every box in it.
    gtk_widget_realize(frame->GetHandle());
    frame->Show(true);
    wxTheApp->SetTopWindow(frame);
    if (g_commandLine.size() > 1)
    {
        // Kept absolute in the title and the recent list, so it reopens from any folder.
        wxFileName path(g_commandLine[1]);
        path.MakeAbsolute();
        // Opened once the event loop runs, so that the window is on the screen
        // before a large file is read.
        frame->CallAfter([frame, file = path.GetFullPath()] { frame->OpenDocument(file); });
    }
    return frame;
}

// Runs after the main frame is gone: the canvas writes its settings into
// *g_config from its destructor, and deleting the store is what writes them out.
void EditorApp::Finish()
{
    delete g_config;
    g_config = nullptr;
    delete g_printData;
    g_printData = nullptr;
    delete g_pageSetupData;
    g_pageSetupData = nullptr;
}
