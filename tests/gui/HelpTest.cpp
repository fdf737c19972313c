/*
 * Drives the help window and checks its tools, page history, hide-on-close behaviour and handling
 * of unusable archives. The first three tests reach the frame owned by a session through
 * FrameAccess, while the last builds its own frames and has to destroy them. Tool clicks go in as
 * menu events, and results are read back from the opened page, the title and the window's
 * visibility. The good pages come from the zip archive in the build folder, which must exist
 * before the tests run.
 */
#include "Fixtures.h"
#include "FrameAccess.h"
#include "Session.h"

#include "help/HelpFrame.h"

#include <wx/file.h>
#include <wx/html/htmlwin.h>
#include <wx/toolbar.h>

namespace {

const wxString ARCHIVE_PAGE = PIXWELL_BUILD_DIR "/pixwellhelp.zip#zip:index.html";

class HelpTest : public GuiTest
{
protected:
    void Tool(HelpFrame* help, int id)
    {
        // A toolbar click arrives as a menu event in wxWidgets, so this takes the same handler as
        // a real click. ProcessEvent runs the handler before it returns.
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(help);
        help->GetEventHandler()->ProcessEvent(event);
        Settle();
    }
    wxString Page(HelpFrame* help) { return help->m_htmlWindow->GetOpenedPage(); }
};

} // namespace

TEST_F(HelpTest, HelpWindowStartsHiddenWithItsToolsAndFirstPage)
{
    Session session;
    HelpFrame* help = FrameAccess::Help(session.Frame());
    EXPECT_FALSE(help->IsShown());
    EXPECT_EQ(help->m_location, ARCHIVE_PAGE);
    EXPECT_EQ(help->GetTitle(), "Pixwell Help : Contents");
    EXPECT_EQ(help->GetSize(), wxSize(600, 600));
    EXPECT_EQ(help->GetParent(), nullptr);
    EXPECT_EQ(help->m_htmlWindow->GetName(), "htmlWindow");
    EXPECT_EQ(help->GetStatusBar()->GetFieldsCount(), 1);
    EXPECT_TRUE(Page(help).EndsWith("index.html"));
    EXPECT_EQ(help->m_htmlWindow->GetOpenedPageTitle(), "Contents");
    EXPECT_TRUE(help->m_htmlWindow->ToText().Contains("paint cells with the mouse")) << "the page's own text";

    wxToolBar* tools = help->m_toolBar;
    const std::pair<int, const char*> expected[] = {
        {HelpFrame::ID_HELP_CLOSE, "Close Help"}, {HelpFrame::ID_HELP_BACK, "Go Back"}, {HelpFrame::ID_HELP_FORWARD, "Go Forward"}};
    // Fatal on a mismatch, because the loop below indexes the toolbar by position.
    ASSERT_EQ(tools->GetToolsCount(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(tools->GetToolByPos(i)->GetId(), expected[i].first);
        EXPECT_EQ(tools->GetToolByPos(i)->GetShortHelp(), expected[i].second);
    }
    EXPECT_EQ(tools->GetToolByPos(1)->GetNormalBitmap().GetSize(), wxSize(24, 25));
}

TEST_F(HelpTest, PagesLinkSoBackAndForwardWork)
{
    Session session;
    HelpFrame* help = FrameAccess::Help(session.Frame());
    session.Command(ID_HELP_CONTENTS);
    EXPECT_TRUE(help->IsShown());
    for (const char* page : {"painting.html", "keys.html", "transparency.html", "files.html", "settings.html"})
    {
        ASSERT_TRUE(help->m_htmlWindow->LoadPage(PIXWELL_BUILD_DIR "/pixwellhelp.zip#zip:" + wxString(page))) << page;
        // The title is a fixed prefix ending in ": " plus the page's own title, so this ending
        // would reveal a page without one.
        EXPECT_FALSE(help->GetTitle().EndsWith(": ")) << page;
    }
    EXPECT_EQ(help->GetTitle(), "Pixwell Help : Settings");
    Tool(help, HelpFrame::ID_HELP_BACK);
    EXPECT_TRUE(Page(help).EndsWith("files.html"));
    Tool(help, HelpFrame::ID_HELP_FORWARD);
    EXPECT_TRUE(Page(help).EndsWith("settings.html"));
    Tool(help, HelpFrame::ID_HELP_FORWARD);
    EXPECT_TRUE(Page(help).EndsWith("settings.html")) << "no later page: nothing happens";
}

TEST_F(HelpTest, ClosingOnlyHidesAndContentsShowsTheSamePage)
{
    Session session;
    HelpFrame* help = FrameAccess::Help(session.Frame());
    session.Command(ID_HELP_CONTENTS);
    ASSERT_TRUE(WaitUntilPainted(help->m_htmlWindow));
    // Leaves a history of index.html, then keys.html, so that Back after reopening can prove the
    // history outlived the hiding.
    help->m_htmlWindow->LoadPage(PIXWELL_BUILD_DIR "/pixwellhelp.zip#zip:keys.html");
    help->Close(false);
    Settle();
    EXPECT_FALSE(help->IsShown());
    session.Command(ID_HELP_CONTENTS);
    EXPECT_TRUE(help->IsShown());
    ASSERT_TRUE(WaitUntilPainted(help->m_htmlWindow));
    EXPECT_TRUE(Page(help).EndsWith("keys.html"));
    Tool(help, HelpFrame::ID_HELP_BACK);
    EXPECT_TRUE(Page(help).EndsWith("index.html"));

    Tool(help, HelpFrame::ID_HELP_CLOSE);
    EXPECT_FALSE(help->IsShown());
    help->Close(true);
    Settle();
    EXPECT_FALSE(help->IsShown()) << "even a forced close only hides it";
    EXPECT_EQ(help, FrameAccess::Help(session.Frame()));
    session.End();
    EXPECT_TRUE(wxTopLevelWindows.IsEmpty()) << "the help window goes with the main frame";
}

TEST_F(HelpTest, AMissingOrDamagedArchiveLeavesAnEmptyView)
{
    TempDir dir;
    wxFile(dir.Path("pixwellhelp.zip"), wxFile::write).Write("this is not a zip archive");
    // Three failures: a file that is no zip, an archive that does not exist, and a good archive
    // without the page. For the last, BeforeLast(':') cuts "index.html" off ARCHIVE_PAGE and
    // ":missing.html" takes its place.
    for (const wxString& location : {dir.Path("pixwellhelp.zip#zip:index.html"), dir.Path("none.zip#zip:index.html"),
                                     wxString(ARCHIVE_PAGE).BeforeLast(':') + ":missing.html"})
    {
        SCOPED_TRACE(location.utf8_string());
        HelpFrame* help = new HelpFrame(location, wxNullIcon);
        help->Show(true);
        Settle();
        EXPECT_EQ(help->GetTitle(), "Pixwell Help") << "no page title";
        EXPECT_EQ(Page(help), "");
        EXPECT_EQ(help->m_htmlWindow->ToText(), "") << "nothing is shown";
        EXPECT_TRUE(help->GetToolBar()->GetToolEnabled(HelpFrame::ID_HELP_CLOSE)) << "and the window still closes";
        Tool(help, HelpFrame::ID_HELP_CLOSE);
        EXPECT_FALSE(help->IsShown());
        // Closing only hides the frame, so it has to be destroyed explicitly. wxWidgets puts off
        // deleting a top-level window, hence the Settle before the next round.
        help->Destroy();
        Settle();
    }
}
