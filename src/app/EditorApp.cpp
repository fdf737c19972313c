#include "app/EditorApp.h"

#include "app/MainFrame.h"
#include "app/SettingsText.h"
#include "canvas/formats/ImageFormats.h"

#include <wx/cmndata.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/fs_zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>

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

} // namespace

wxArrayString EditorApp::ArgumentsFromCommandLine(const std::string& bytes)
{
    wxArrayString arguments;
    size_t start = 0;
    while (start < bytes.size())
    {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string argument = bytes.substr(start, end - start);
        const wxString text = wxString::FromUTF8(argument);
        arguments.Add(text.empty() && !argument.empty() ? wxString::From8BitData(argument.data(), argument.size()) : text);
        start = end + 1;
    }
    return arguments;
}

bool EditorApp::OnInit()
{
    wxSetAssertHandler(ReportAssertion);
    // The toolkit drops an argument that is not valid text in silence; the
    // raw arguments keep it, so that such a file name at least gets the load error.
    std::ifstream raw("/proc/self/cmdline", std::ios::binary);
    wxArrayString arguments = ArgumentsFromCommandLine(
        std::string(std::istreambuf_iterator<char>(raw), std::istreambuf_iterator<char>()));
    if (arguments.empty())
    {
        for (int i = 0; i < argc; ++i)
            arguments.Add(argv[i]);
    }
    Start(arguments);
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
    // The store's parser asserts or shows error boxes on damaged lines.
    RepairSettingsFile(wxFileConfig::GetLocalFileName("Pixwell").utf8_string());
    g_config = new wxConfig("Pixwell", "Vell_Applications");
    ImageFormats::RegisterImageHandlers();
    RegisterZipFileSystem();
    g_printData = new wxPrintData;
    g_printData->SetPaperId(wxPAPER_LETTER);
    g_printData->SetQuality(wxPRINT_QUALITY_HIGH);
    g_pageSetupData = new wxPageSetupDialogData;

    MainFrame* frame = new MainFrame;
    frame->Centre(wxBOTH);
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

void EditorApp::Finish()
{
    delete g_config;
    g_config = nullptr;
    delete g_printData;
    g_printData = nullptr;
    delete g_pageSetupData;
    g_pageSetupData = nullptr;
}
