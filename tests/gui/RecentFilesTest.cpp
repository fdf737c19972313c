/*
 * Checks the list of recent files in its three forms: the menu, the list the frame holds, and the
 * stored keys RecentCount and RecentFile_n. Many tests write those keys before they build a
 * Session, which reads them when it starts, and some read them back once the session is gone.
 * Stored index n shows in the menu as number n + 1 and answers to the command ID_RECENT_FIRST + n.
 * A file that opens moves to the front.
 */
#include "Fixtures.h"
#include "Session.h"

#include "canvas/ImageCanvas.h"
#include "formats/ImageFile.h"

#include <wx/fileconf.h>
#include <wx/menu.h>

namespace {

// GetItemLabelText drops the mnemonic mark and turns a doubled ampersand into one, so the labels
// compare as the user sees them.
std::vector<wxString> MenuLabels(MainFrame* frame)
{
    std::vector<wxString> labels;
    for (const wxMenuItem* item : RecentFilesMenu(frame)->GetMenuItems())
        labels.push_back(item->GetItemLabelText());
    return labels;
}

using RecentFilesTest = GuiTest;

} // namespace

TEST_F(RecentFilesTest, OpenedFilesAreRememberedAcrossRuns)
{
    TempDir dir;
    std::vector<wxString> paths;
    for (const char* name : {"a.xpm", "B.png", "c.bmp"})
    {
        paths.push_back(dir.Path(name));
        WriteImage(EveryKindOfPixel(), paths.back(), ImageTypeFromExtension(name));
    }
    {
        Session first;
        for (const wxString& path : paths)
            first.Frame()->OpenDocument(path);
        // Opening the first file again moves it up and does not list it twice: a, B, c and a again
        // give a, c, B.
        first.Frame()->OpenDocument(paths[0]);
        EXPECT_EQ(MenuLabels(first.Frame()),
                  (std::vector<wxString>{"1  " + paths[0], "2  " + paths[2], "3  " + paths[1]}));
    }
    // Read after the first session's block has ended. The stored keys count from 0, so
    // RecentFile_1 is the second entry, the file c.bmp.
    wxFileConfig stored(wxEmptyString, wxEmptyString, ConfigPath());
    EXPECT_EQ(stored.ReadLong("RecentCount", 0), 3);
    EXPECT_EQ(stored.Read("RecentFile_1", ""), paths[2]);

    Session second;
    EXPECT_EQ(MenuLabels(second.Frame()),
              (std::vector<wxString>{"1  " + paths[0], "2  " + paths[2], "3  " + paths[1]}));
    EXPECT_TRUE(second.Frame()->GetMenuBar()->IsEnabled(ID_RECENT_FILES));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RecentFilesMenu(second.Frame())->FindItemByPosition(i)->GetId(), ID_RECENT_FIRST + i);

    // Index 2 is the third entry, B.png. Choosing it opens the file and brings it to the front.
    second.Command(ID_RECENT_FIRST + 2);
    EXPECT_EQ(second.Frame()->GetFileName(), paths[1]);
    EXPECT_EQ(MenuLabels(second.Frame()).front(), "1  " + paths[1]);
}

TEST_F(RecentFilesTest, StoredCountsAreKeptInBounds)
{
    // Twelve entries against a limit of nine: /f0 to /f8 are kept, so the last label is number 9
    // with /f8. No file is opened, yet the count stored afterwards is 9.
    wxString many = "RecentCount=12\n";
    for (int i = 0; i < 12; ++i)
        many += wxString::Format("RecentFile_%d=/f%d\n", i, i);
    WriteConfig(many);
    {
        Session session;
        EXPECT_EQ(session.Frame()->GetRecentList().GetCount(), 9);
        EXPECT_EQ(MenuLabels(session.Frame()).back(), "9  /f8");
    }
    wxFileConfig stored(wxEmptyString, wxEmptyString, ConfigPath());
    EXPECT_EQ(stored.ReadLong("RecentCount", 0), 9);
}

TEST_F(RecentFilesTest, AnAbsurdCountIsAnEmptyOrAFullListAndIsWrittenBackSane)
{
    TempDir dir;
    const wxString path = dir.Path("p.xpm");
    WriteImage(EveryKindOfPixel(), path, wxBITMAP_TYPE_XPM);
    const struct
    {
        const char* count;
        // Negative counts give an empty list and a count that is too large gives a full one. The
        // last value has twenty digits, too many for a 64-bit long, and counts as none.
        size_t shown;
    } cases[] = {{"-1", 0}, {"-5", 0}, {"-99999999999", 0}, {"1000000", 9}, {"99999999999999999999", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        WriteConfig(wxString("RecentCount=") + c.count + "\nRecentFile_0=/old\n");
        {
            Session session;
            // For the count 1000000 the menu has nine entries though one path is stored; the rest
            // have no path.
            EXPECT_EQ(MenuLabels(session.Frame()).size(), c.shown);
            EXPECT_EQ(session.Frame()->GetMenuBar()->IsEnabled(ID_RECENT_FILES), c.shown > 0);
            session.Frame()->OpenDocument(path);
            EXPECT_EQ(MenuLabels(session.Frame()).front(), "1  " + path) << "an open shows at once";
        }
        wxFileConfig stored(wxEmptyString, wxEmptyString, ConfigPath());
        // The open adds one entry up to the limit: 0 becomes 1, and 9 stays 9. The default of -1
        // makes a missing key fail in both cases.
        EXPECT_EQ(stored.ReadLong("RecentCount", -1), static_cast<long>(std::min<size_t>(c.shown + 1, 9)));
    }
}

// The entry's number is its mnemonic; an ampersand in the path is not one.
TEST_F(RecentFilesTest, AnAmpersandInAPathShowsAsItself)
{
    WriteConfig("RecentCount=2\nRecentFile_0=/work/R&D.png\nRecentFile_1=/tv/Tom & Jerry.xpm\n");
    Session session;
    wxMenu* menu = RecentFilesMenu(session.Frame());
    // The raw label marks the number with an ampersand and doubles the one in the path; a single
    // one would be taken as a second mnemonic.
    EXPECT_EQ(menu->FindItem(ID_RECENT_FIRST)->GetItemLabel(), "&1  /work/R&&D.png");
    EXPECT_EQ(menu->FindItem(ID_RECENT_FIRST)->GetItemLabelText(), "1  /work/R&D.png");
    EXPECT_EQ(menu->FindItem(ID_RECENT_FIRST + 1)->GetItemLabelText(), "2  /tv/Tom & Jerry.xpm");
    EXPECT_EQ(session.Frame()->GetRecentList().GetEntry(0), "/work/R&D.png") << "the stored path is unchanged";
}

// The store takes no environment variables into what it reads back.
TEST_F(RecentFilesTest, ADollarInAPathIsRememberedAsItIs)
{
    TempDir dir;
    // wxFileConfig can expand variables when it reads a value. The first name would turn into the
    // home directory, and the second has a bracket that is not closed.
    const std::vector<wxString> paths = {dir.Path("$HOME.xpm"), dir.Path("$(unclosed.xpm")};
    {
        Session first;
        for (const wxString& path : paths)
        {
            WriteImage(EveryKindOfPixel(), path, wxBITMAP_TYPE_XPM);
            first.Frame()->OpenDocument(path);
        }
    }
    Session second;
    EXPECT_EQ(second.Frame()->GetRecentList().GetEntry(0), paths[1]);
    EXPECT_EQ(second.Frame()->GetRecentList().GetEntry(1), paths[0]);
}

TEST_F(RecentFilesTest, AMissingEntryShowsOnlyItsNumberAndOpensNothing)
{
    // The count promises two entries but one path is stored, so the second entry has an empty
    // path.
    WriteConfig("RecentCount=2\nRecentFile_0=/somewhere/a.xpm\n");
    Session session;
    EXPECT_EQ(MenuLabels(session.Frame()), (std::vector<wxString>{"1  /somewhere/a.xpm", "2  "}));
    // The canvas is first made 30 by 30, which differs from the default size. The 24 by 24 image
    // and the untitled name after the command show that an entry without a path leads to a new
    // blank document.
    session.Frame()->GetCanvas()->NewBlankImage(30, 30);
    session.Command(ID_RECENT_FIRST + 1);
    EXPECT_EQ(session.Frame()->GetCanvas()->GetImage().GetSize(), wxSize(24, 24));
    EXPECT_EQ(session.Frame()->GetTitle(), "Untitled - Pixwell");
}

TEST_F(RecentFilesTest, AVanishedFileReportsAndKeepsItsPlace)
{
    WriteConfig("RecentCount=2\nRecentFile_0=/gone/a.xpm\nRecentFile_1=/gone/b.xpm\n");
    Session session;
    {
        DialogScript script;
        script.Expect(ExpectMessage("Error loading xpm image.", "Pixwell", wxOK | wxICON_ERROR));
        // The second entry is chosen because a failed open that still moved it to the front would
        // change the order below.
        session.Command(ID_RECENT_FIRST + 1);
    }
    EXPECT_EQ(MenuLabels(session.Frame()), (std::vector<wxString>{"1  /gone/a.xpm", "2  /gone/b.xpm"}));
}

TEST_F(RecentFilesTest, CancelOnUnsavedChangesLeavesEverything)
{
    WriteConfig("RecentCount=1\nRecentFile_0=/gone/a.xpm\n");
    Session session;
    session.Frame()->GetCanvas()->SetPixel(0, 0, *wxRED);
    {
        DialogScript script;
        // The one dialog expected is the question. Going on to load the file, which does not
        // exist, would bring up an error box that the script does not list.
        script.Expect(ExpectMessage("Document has been modified. Save it?", "Pixwell",
                                    wxYES_NO | wxCANCEL | wxICON_EXCLAMATION, wxID_CANCEL));
        session.Command(ID_RECENT_FIRST);
    }
    EXPECT_TRUE(session.Frame()->GetCanvas()->IsModified());
    EXPECT_EQ(MenuLabels(session.Frame()), (std::vector<wxString>{"1  /gone/a.xpm"}));
}

TEST_F(RecentFilesTest, IdsBeyondTheListDoNothing)
{
    Session session;
    session.Frame()->GetCanvas()->SetPixel(0, 0, *wxRED);
    // The ids in use are ID_RECENT_FIRST + 0 up to MAX_RECENT_FILES - 1, so this is the first one
    // past them. The unsaved pixel would make a command that opened something ask its question
    // first.
    session.Command(ID_RECENT_FIRST + MAX_RECENT_FILES);
    EXPECT_TRUE(session.Frame()->GetCanvas()->IsModified()) << "no question was asked";
}
