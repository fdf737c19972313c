#include "app/EditorApp.h"

#include "app/MainFrame.h"
#include "app/SettingsText.h"
#include "app/XpmFileHandler.h"

#include <wx/cmndata.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/fs_zip.h>
#include <wx/image.h>

#include <cstdio>

wxArrayString g_commandLine;
wxConfigBase* g_config = nullptr;
wxPrintData* g_printData = nullptr;
wxPageSetupDialogData* g_pageSetupData = nullptr;

void EditorApp::RegisterImageHandlers()
{
    // AddHandler refuses (and deletes) a handler whose type is already known,
    // so running this more than once in a process is harmless.
    wxImage::AddHandler(new wxBMPHandler);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new XpmFileHandler);
}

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

bool EditorApp::OnInit()
{
    wxSetAssertHandler(ReportAssertion);
    wxArrayString arguments;
    for (int i = 0; i < argc; ++i)
        arguments.Add(argv[i]);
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
    RegisterImageHandlers();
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
        frame->OpenDocument(g_commandLine[1]);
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
