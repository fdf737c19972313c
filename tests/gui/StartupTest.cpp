/*
 * Starts the whole program, or in one test the settings store alone, and checks what the user and
 * the disk get to see: window, menus, toolbar, arguments, exit and settings file. Tests that look
 * at the file let the Session go out of scope first, as its end commits the settings; a later
 * Session or a plain wxFileConfig then reads them back. Tests that put a link or a folder at the
 * settings path clear it away themselves.
 */
#include "Fixtures.h"
#include "Session.h"

#include "app/EditorApp.h"
#include "canvas/ImageCanvas.h"
#include "services/SettingsStore.h"
#include "support/TempDir.h"

#include <wx/config.h>
#include <wx/display.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct MenuEntry
{
    // wxID_SEPARATOR marks a separator; its label then only names the entry in a failure.
    int id;
    const char* label;
};

void ExpectMenu(wxMenu* menu, const std::vector<MenuEntry>& expected)
{
    const wxMenuItemList& items = menu->GetMenuItems();
    // Ends this function when the counts differ, so expected[i] below stays in range; the calling
    // test goes on.
    ASSERT_EQ(items.size(), expected.size());
    size_t i = 0;
    for (const wxMenuItem* item : items)
    {
        SCOPED_TRACE(expected[i].label);
        if (expected[i].id == wxID_SEPARATOR)
        {
            EXPECT_TRUE(item->IsSeparator());
        }
        else
        {
            EXPECT_EQ(item->GetId(), expected[i].id);
            EXPECT_EQ(item->GetItemLabel(), expected[i].label);
            EXPECT_EQ(item->GetHelp(), "");
        }
        ++i;
    }
}

} // namespace

using StartupTest = GuiTest;

TEST_F(StartupTest, MainWindowStartsCentredWithBlankUntitledImage)
{
    Session session;
    MainFrame* frame = session.Frame();
    EXPECT_EQ(frame->GetTitle(), "Untitled - Pixwell");
    EXPECT_EQ(frame->GetSize(), wxSize(670, 600));
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);
    const wxRect screen = wxDisplay(frame).GetClientArea();
    const wxPoint centre = frame->GetRect().GetPosition() + wxSize(335, 300);
    EXPECT_NEAR(centre.x, screen.x + screen.width / 2, 40);
    EXPECT_NEAR(centre.y, screen.y + screen.height / 2, 60);

    const wxImage& image = frame->GetCanvas()->GetImage();
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(24, 24));
    for (int i = 0; i < 24 * 24 * 3; ++i)
        ASSERT_EQ(image.GetData()[i], 255);
    EXPECT_FALSE(frame->GetCanvas()->IsModified());
    EXPECT_TRUE(frame->GetFileName().empty());
    EXPECT_EQ(frame->GetCanvas()->GetParent(), frame);
    EXPECT_EQ(frame->GetCanvas()->GetName(), "panel");
    EXPECT_TRUE(frame->GetCanvas()->HasFlag(wxWANTS_CHARS));
    EXPECT_EQ(frame->GetCanvas()->GetBackgroundColour(), *wxWHITE);
    EXPECT_EQ(frame->GetCanvas()->GetClientSize(), frame->GetClientSize());
}

TEST_F(StartupTest, MenusHoldTheirItemsWithIdsAndLabels)
{
    Session session;
    wxMenuBar* bar = session.Frame()->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Help");
    ExpectMenu(bar->GetMenu(0), {{ID_NEW, "&New\tCtrl-N"},
                                 {ID_RESIZE, "&Resize\tCtrl-R"},
                                 {wxID_SEPARATOR, "separator"},
                                 {ID_OPEN, "&Open...\tCtrl-O"},
                                 {ID_SAVE, "&Save\tCtrl-S"},
                                 {ID_SAVE_AS, "Save &As..."},
                                 {wxID_SEPARATOR, "separator"},
                                 {ID_CLOSE, "&Close"},
                                 {wxID_SEPARATOR, "separator"},
                                 {ID_RECENT_FILES, "Recent &Files"},
                                 {wxID_SEPARATOR, "separator"},
                                 {ID_EXIT, "E&xit\tCtrl-W"}});
    ExpectMenu(bar->GetMenu(1), {{ID_ABOUT, "&About Pixwell"},
                                 {wxID_SEPARATOR, "separator"},
                                 {ID_HELP_CONTENTS, "&Help Contents\tF1"}});
    const wxMenu* recent = bar->GetMenu(0)->FindItem(ID_RECENT_FILES)->GetSubMenu();
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->GetMenuItemCount(), 0u);
    EXPECT_FALSE(bar->IsEnabled(ID_RECENT_FILES));
    for (int id : {ID_SAVE, ID_SAVE_AS, ID_CLOSE, ID_NEW, ID_OPEN})
        EXPECT_TRUE(bar->IsEnabled(id)) << id;
    // GetAccel returns a new object that the caller owns, hence the delete below.
    const wxAcceleratorEntry* exit = bar->GetMenu(0)->FindItem(ID_EXIT)->GetAccel();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->GetFlags(), wxACCEL_CTRL);
    EXPECT_EQ(exit->GetKeyCode(), 'W');
    delete exit;
}

TEST_F(StartupTest, ToolbarHasFiveToolsWithTooltips)
{
    Session session;
    wxToolBar* tools = session.Frame()->GetToolBar();
    ASSERT_NE(tools, nullptr);
    const std::vector<std::pair<int, const char*>> expected = {{ID_NEW, "Create a new document"},
                                                               {ID_OPEN, "Open an existing file"},
                                                               {ID_SAVE, "Save changes"},
                                                               {ID_SAVE_AS, "Save to a different file"},
                                                               {ID_HELP_CONTENTS, "Help contents"}};
    ASSERT_EQ(tools->GetToolsCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
        EXPECT_EQ(tool->GetId(), expected[i].first);
        EXPECT_EQ(tool->GetShortHelp(), expected[i].second);
        EXPECT_EQ(tool->GetLabel(), "");
        EXPECT_EQ(tool->GetKind(), wxITEM_NORMAL);
        EXPECT_EQ(tool->GetNormalBitmap().GetSize(), wxSize(24, 24));
        EXPECT_TRUE(tools->GetToolEnabled(tool->GetId()));
    }
    EXPECT_EQ(tools->GetToolBitmapSize(), wxSize(24, 24));
}

TEST_F(StartupTest, CanvasHasKeyboardFocus)
{
    Session session;
    // Focus arrives through window events, so the frame is raised and the events are let through
    // before the check.
    session.Frame()->Raise();
    Settle();
    EXPECT_EQ(wxWindow::FindFocus(), session.Frame()->GetCanvas());
}

TEST_F(StartupTest, ZoomAndGridSurviveARestart)
{
    {
        // The block ends the first run, which commits its settings before the file is read.
        Session first;
        CanvasSettings settings;
        first.Frame()->GetCanvas()->GetSettings(&settings);
        EXPECT_EQ(settings.pixelSize, 10);
        EXPECT_TRUE(settings.showGrid);
        first.Frame()->GetCanvas()->ZoomIn();
        first.Frame()->GetCanvas()->ZoomIn();
        // Read again after the zooms: SetSettings takes the whole structure, and the older copy
        // would put the size back from 12 to 10.
        first.Frame()->GetCanvas()->GetSettings(&settings);
        settings.showGrid = false;
        first.Frame()->GetCanvas()->SetSettings(settings, true);
    }
    wxFileConfig stored(wxEmptyString, wxEmptyString, ConfigPath());
    // The defaults, 0 and 1, differ from the expected values, so a key missing from the file fails
    // the check.
    EXPECT_EQ(stored.ReadLong("psz", 0), 12);
    EXPECT_EQ(stored.ReadLong("showgrid", 1), 0);

    Session second;
    CanvasSettings settings;
    second.Frame()->GetCanvas()->GetSettings(&settings);
    EXPECT_EQ(settings.pixelSize, 12);
    EXPECT_FALSE(settings.showGrid);
}

TEST_F(StartupTest, OnlyTheFirstArgumentIsOpenedAndItMayStartWithADash)
{
    TempDir folder;
    const wxString dir = folder.Path("").BeforeLast('/');
    const wxString dashed = folder.Path("-x.xpm");
    const wxString other = folder.Path("other.xpm");
    // Both files hold the same 3 × 2 image, so only the file name and the recent list tell which
    // one was opened.
    for (const wxString& path : {dashed, other})
    {
        wxFile file(path, wxFile::write);
        ASSERT_TRUE(file.Write("/* XPM */\nstatic const char *p[] = {\n\"3 2 1 1\",\n\"a c #0A141E\",\n\"aaa\",\n\"aaa\"};\n"));
    }
    const wxString previousDirectory = wxGetCwd();
    wxSetWorkingDirectory(dir);

    wxArrayString args;
    args.Add("pixwell");
    args.Add("-x.xpm");
    args.Add("other.xpm");
    {
        // A relative name is kept absolute, so that it reopens from anywhere.
        Session session(args);
        EXPECT_EQ(session.Frame()->GetFileName(), dashed);
        EXPECT_EQ(session.Frame()->GetTitle(), dashed + " - Pixwell");
        EXPECT_EQ(session.Frame()->GetCanvas()->GetImage().GetSize(), wxSize(3, 2));
        EXPECT_EQ(session.Frame()->GetRecentList().GetCount(), 1);
        EXPECT_EQ(session.Frame()->GetRecentList().GetEntry(0), dashed);
    }
    // The working directory belongs to the whole process and has to be put back for later tests.
    // It also makes the second run start elsewhere, so that its recent file opens only if the
    // stored name is absolute.
    wxSetWorkingDirectory(previousDirectory);
    {
        Session session;
        session.Command(ID_RECENT_FIRST);
        EXPECT_EQ(session.Frame()->GetFileName(), dashed);
        EXPECT_EQ(session.Frame()->GetCanvas()->GetImage().GetSize(), wxSize(3, 2));
    }
}

TEST_F(StartupTest, ExitAndTheCloseButtonEndTheProgram)
{
    for (bool useExit : {true, false})
    {
        Session session;
        if (useExit)
            session.Command(ID_EXIT);
        else
            session.Frame()->Close(false);
        // Close, unlike Command, does not wait for the frame's deferred deletion. The session then
        // ends with no frame left to destroy.
        Settle();
        EXPECT_FALSE(session.FrameAlive());
    }
}

// Each case writes a settings file, runs the program once on it and checks the settings used, the
// file written and the copy kept aside. Where psz occurs more than once, the last value counts:
// psz=4 followed by psz=16 gives 16.
TEST_F(StartupTest, ADamagedSettingsFileNeverStopsAStartAndKeepsTheProgramsSettings)
{
    // The zero byte is added on its own, because a literal converted as a C string would end
    // there.
    const std::string junk = std::string("\x01\xff\xfe") + '\0' + "garbage\x80\n";
    // 1600 lines for one key; the last has i = 1599, and 1599 % 9 + 1 = 7 is the size its case
    // expects.
    std::string repeatedKey;
    for (int i = 0; i < 1600; ++i)
        repeatedKey += "psz=" + std::to_string(i % 9 + 1) + "\n";
    std::string repeatedGroup = "psz=10\n";
    for (int i = 0; i < 10000; ++i)
        repeatedGroup += "[g]\nk=" + std::to_string(i) + "\n";
    std::string quotes = "psz=13\nRecentCount=1\nRecentFile_0=/a.xpm\nx=\"";
    for (int i = 0; i < 32768; ++i)
        quotes += "a\"";
    // A path of 12 × 2^20 letters on one line. Its case expects no recent file, but still the size
    // from the line after it.
    const std::string hugeLine = "RecentCount=1\nRecentFile_0=/" + std::string(12 << 20, 'a') + "\npsz=17\n";
    std::string appendedAgain;
    // A round adds 138909 bytes, so the loop passes 2 MiB (2097152 bytes) after 16 rounds, with
    // the same three keys at the head of each.
    while (appendedAgain.size() <= 2u << 20)
    {
        appendedAgain += "RecentCount=1\nRecentFile_0=/pictures/icon.xpm\npsz=6\n";
        for (int key = 3; key < 10000; ++key)
            appendedAgain += "Key" + std::to_string(key) + "=value\n";
    }
    // A sound file stays as it is, with what the program does not own, such as
    // another group; any other is kept aside whole, and the start takes the
    // program's own keys from it.
    const struct
    {
        // A group that appears twice is enough for a file to be kept aside: the first two cases
        // both store foo=bar under Other, but only the second, with one such group, still has it
        // in the file written.
        std::string stored;
        int pixelSize;
        const char* recentFile;
        const char* otherFoo;
        bool keptAside;
    } cases[] = {
        {"psz=19\n[Other]\nfoo=bar\n[Other]\nk=1\n", 19, "", "", true},
        {"psz=20\n[Other]\nfoo=bar\n", 20, "", "bar", false},
        {"=\npsz=12\n", 12, "", "", true},
        {" = 3\npsz=13\n[\n", 13, "", "", true},
        {junk + "psz=14\n" + junk, 14, "", "", true},
        {"psz 5\npsz=15\n[grp\n]\n", 15, "", "", true},
        {"psz=4\npsz=16\n", 16, "", "", true},
        {hugeLine, 17, "", "", true},
        {"psz=\"18\npsz=18\nkey=\\q\\\n", 18, "", "", true},
        {repeatedKey, 7, "", "", true},
        {repeatedGroup, 10, "", "", true},
        {quotes, 13, "/a.xpm", "", true},
        {"psz=11\n[Other]\nfoo=bar\n" + hugeLine, 11, "", "", true},
        {appendedAgain, 6, "/pictures/icon.xpm", "", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored.substr(0, 40));
        {
            wxFile out(ConfigPath(), wxFile::write);
            // Written with its length, so that the zero byte in junk goes into the file too.
            out.Write(c.stored.data(), c.stored.size());
        }
        // Declared outside the session's block, so that it also counts messages from the end of
        // the run and from reading the written file.
        CountingLog log;
        {
            Session session;
            CanvasSettings settings;
            session.Frame()->GetCanvas()->GetSettings(&settings);
            EXPECT_EQ(settings.pixelSize, c.pixelSize);
            EXPECT_LE(session.Frame()->GetRecentList().GetCount(), 1);
            EXPECT_EQ(session.Frame()->GetRecentList().GetEntry(0), c.recentFile);
        }
        wxFileConfig written("", "", ConfigPath());
        EXPECT_EQ(written.ReadLong("psz", 0), c.pixelSize);
        EXPECT_EQ(written.Read("Other/foo", ""), c.otherFoo);
        EXPECT_EQ(log.count, 0) << "messages the store logged, at start or reading the file written";
        const wxString aside = ConfigPath() + ".damaged";
        EXPECT_EQ(wxFileExists(aside), c.keptAside);
        if (c.keptAside)
        {
            // Compares only the length of the copy with that of the stored text. The copy is then
            // removed, or the next case that expects none would find it.
            EXPECT_EQ(wxFileName::GetSize(aside), c.stored.size());
            wxRemoveFile(aside);
        }
    }
}

// Whatever ~/.Pixwell is, the program starts with its own settings; what is
// not a file, or a link to one, stays as it was, and the settings of the run
// are not stored. A link to a missing file in a folder that exists gets it.
TEST_F(StartupTest, ASettingsPathThatIsNoFileNeverStopsAStart)
{
    TempDir elsewhere;
    // Opening a FIFO for reading waits until someone opens it for writing, so a start that simply
    // did so would hang. /dev/zero, in turn, never comes to an end.
    ASSERT_EQ(mkfifo(elsewhere.Path("fifo").fn_str(), 0644), 0);
    const wxString made = elsewhere.Path("made.ini");
    const struct
    {
        const char* name;
        // Empty stands for a folder at the settings path; otherwise the path becomes a link to
        // this. The loop is a link to itself.
        wxString linkTo;
    } cases[] = {
        {"folder", ""},
        {"FIFO", elsewhere.Path("fifo")},
        {"/dev/zero", "/dev/zero"},
        {"/dev/null", "/dev/null"},
        {"a loop", ConfigPath()},
        {"a dangling link", made},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removes the link of the case before, not what it points to; the folder is removed at the
        // end of its own case.
        wxRemoveFile(ConfigPath());
        if (c.linkTo.empty())
            ASSERT_TRUE(wxMkdir(ConfigPath()));
        else
            ASSERT_EQ(symlink(c.linkTo.fn_str(), ConfigPath().fn_str()), 0);
        CountingLog log;
        {
            Session session;
            CanvasSettings settings;
            session.Frame()->GetCanvas()->GetSettings(&settings);
            EXPECT_EQ(settings.pixelSize, 10);
            // Changes 10 to 11, a value the dangling link has to store; the check after the loop
            // looks for it in the new file.
            session.Frame()->GetCanvas()->ZoomIn();
        }
        EXPECT_EQ(log.count, 0);
        wxStructStat info;
        ASSERT_EQ(wxLstat(ConfigPath(), &info), 0);
        EXPECT_EQ(S_ISDIR(info.st_mode), c.linkTo.empty());
        EXPECT_EQ(S_ISLNK(info.st_mode), !c.linkTo.empty());
        if (c.linkTo.empty())
            wxRmdir(ConfigPath());
    }
    EXPECT_EQ(wxFileConfig("", "", made).ReadLong("psz", 0), 11);
    wxRemoveFile(ConfigPath());
}

// A settings write that fails, to a file the user may not write to or on a
// full disk, is reported as the toolkit reports its own and leaves the old
// file; the next write that can succeed does.
TEST_F(StartupTest, AFailedSettingsWriteIsReportedAndKeepsTheOldFile)
{
    const struct
    {
        const char* name;
        // Flushes the store under a condition that makes writing fail. The condition ends with the
        // object in the lambda, so the flush later in the loop can succeed.
        std::function<void(SettingsStore&)> flushFailing;
    } cases[] = {
        {"read-only",
         [](SettingsStore& store) {
             AsNobody nobody;
             ASSERT_TRUE(nobody.Active()) << "cannot drop to the user nobody";
             EXPECT_FALSE(store.Flush());
         }},
        {"full disk",
         [](SettingsStore& store) {
             FileSizeLimit fullDisk(3);
             EXPECT_FALSE(store.Flush());
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            wxFile out(ConfigPath(), wxFile::write);
            out.Write(wxString("psz=7\n"));
        }
        SettingsStore store;
        // The new value stays in the store until a flush succeeds, and the checks below tell it
        // from the 7 in the file.
        store.Write("psz", 9L);
        {
            CountingLog log;
            c.flushFailing(store);
            EXPECT_EQ(log.count, 1);
        }
        EXPECT_EQ(ReadBytes(ConfigPath()), "psz=7\n");
        // The failed flush must not have dropped the value: the same store now writes the 9.
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(wxFileConfig("", "", ConfigPath()).ReadLong("psz", 0), 9);
    }
}

// Dotfile managers keep the settings file as a link into their own folder: the
// settings are written to the file it points to, and the link stays.
TEST_F(StartupTest, SettingsAreWrittenThroughALinkToTheFileItNames)
{
    TempDir dotfiles;
    const wxString target = dotfiles.Path("pixwell.ini");
    {
        wxFile out(target, wxFile::write);
        out.Write(wxString("psz=7\n[Other]\nfoo=bar\n"));
    }
    wxRemoveFile(ConfigPath());
    ASSERT_EQ(symlink(target.fn_str(), ConfigPath().fn_str()), 0);
    {
        Session session;
        session.Frame()->GetCanvas()->ZoomIn();
    }
    wxStructStat link;
    ASSERT_EQ(wxLstat(ConfigPath(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link was replaced by a file";
    wxFileConfig written("", "", target);
    // One zoom step from the stored 7. The foreign group, checked next, has to survive because the
    // file is sound.
    EXPECT_EQ(written.ReadLong("psz", 0), 8);
    EXPECT_EQ(written.Read("Other/foo", ""), "bar");
    // SetUp looks with wxFileExists, which follows links and would miss one whose target is gone,
    // so the link is removed here.
    wxRemoveFile(ConfigPath());
}
