// The GUI tests run inside the application's real event loop, under Xvfb,
// with HOME in a fresh folder so the user's settings are never touched.
#include "app/EditorApp.h"
#include "formats/ImageFile.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdlib>
#include <string>

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << func << ": " << cond << " " << msg;
}

class TestApp : public wxApp
{
public:
    bool OnInit() override
    {
        SetExitOnFrameDelete(false);
        wxSetAssertHandler(FailOnAssert);
        // Messages the toolkit logs go to stderr instead of popping up boxes.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxLog::SetLogLevel(wxLOG_Message);
        ImageFile::RegisterImageHandlers();
        CallAfter([this] {
            m_result = RUN_ALL_TESTS();
            ExitMainLoop();
        });
        return true;
    }
    int OnExit() override
    {
        return m_result;
    }
    int OnRun() override
    {
        wxApp::OnRun();
        return m_result;
    }

private:
    int m_result = 1;
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    char home[] = "/tmp/pixwell-home-XXXXXX";
    if (!mkdtemp(home))
        return 2;
    setenv("HOME", home, 1);
    // English texts and C numbers whatever the machine's session says; the
    // tests of other languages set theirs for a scope of their own.
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
    const int result = wxEntry(argc, argv);
    std::system((std::string("rm -rf ") + home).c_str());
    return result;
}
