#include "Fixtures.h"
#include "Session.h"

#include "canvas/ImageCanvas.h"

#include <wx/dialog.h>
#include <wx/dnd.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/toolbar.h>

#include <vector>

namespace {

const char* const QUESTION = "Document has been modified. Save it?";
const long QUESTION_STYLE = wxYES_NO | wxCANCEL | wxICON_EXCLAMATION;
/// The document before the drop stays: the guard kept it, or nothing was dropped.
const char* const KEPT = nullptr;

/// The parts of the main window that take drops of their own: the frame's
/// client area (the canvas with its swatch row), the toolbar and the menu bar.
enum class Part
{
    Canvas,
    ToolBar,
    MenuBar
};

wxWindow* WindowOf(MainFrame* frame, Part part)
{
    switch (part)
    {
    case Part::ToolBar: return frame->GetToolBar();
    case Part::MenuBar: return frame->GetMenuBar();
    default: return frame;
    }
}

class DropTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        WriteImage(EveryKindOfPixel(), dir.Path("before.xpm"), wxBITMAP_TYPE_XPM);
        WriteImage(EveryKindOfPixel().Rescale(4, 3), dir.Path("picture.png"), wxBITMAP_TYPE_PNG);
        WriteImage(EveryKindOfPixel().Rescale(2, 5), dir.Path("second.xpm"), wxBITMAP_TYPE_XPM);
        wxFFile(dir.Path("notes.txt"), "w").Write("not a picture\n");
        wxMkdir(dir.Path("folder"));
    }

    /// Drops the files on a part of the main window as the window system hands them over.
    static bool Drop(wxWindow* part, const wxArrayString& names)
    {
        auto* target = dynamic_cast<wxFileDropTarget*>(part->GetDropTarget());
        EXPECT_NE(target, nullptr) << "this part of the window takes no files";
        return target && target->OnDropFiles(10, 10, names);
    }

    wxArrayString Names(const std::vector<const char*>& names) const
    {
        wxArrayString paths;
        for (const char* name : names)
            paths.Add(dir.Path(name));
        return paths;
    }

    TempDir dir;
};

} // namespace

TEST_F(DropTest, ADropOpensItsFirstFileThroughTheGuard)
{
    const struct
    {
        const char* what;
        Part part;
        std::vector<const char*> dropped;
        bool modified;
        /// The answer to the unsaved-changes question; 0 when none is asked.
        int answer;
        bool loadError;
        /// The file the document is after the drop: empty for the untitled document.
        const char* opened;
    } cases[] = {
        {"a PNG", Part::Canvas, {"picture.png"}, false, 0, false, "picture.png"},
        {"a PNG on the toolbar", Part::ToolBar, {"picture.png"}, false, 0, false, "picture.png"},
        {"a PNG on the menu bar", Part::MenuBar, {"picture.png"}, false, 0, false, "picture.png"},
        {"two files", Part::Canvas, {"second.xpm", "picture.png"}, false, 0, false, "second.xpm"},
        {"changes dropped", Part::Canvas, {"picture.png"}, true, wxID_NO, false, "picture.png"},
        {"changes kept", Part::ToolBar, {"picture.png"}, true, wxID_CANCEL, false, KEPT},
        {"a text file", Part::Canvas, {"notes.txt"}, false, 0, true, ""},
        {"changes dropped for a text file", Part::Canvas, {"notes.txt", "picture.png"}, true, wxID_NO, true, ""},
        {"a folder", Part::Canvas, {"folder"}, false, 0, true, ""},
        {"no file", Part::Canvas, {}, true, 0, false, KEPT},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxRemoveFile(ConfigPath());
        Session session;
        MainFrame* frame = session.Frame();
        const wxString before = dir.Path("before.xpm");
        frame->OpenDocument(before);
        if (c.modified)
            frame->GetCanvas()->SetPixel(0, 0, *wxRED);
        const wxString titleBefore = frame->GetTitle();
        {
            CountingLog log;
            DialogScript script;
            if (c.answer)
                script.Expect(ExpectMessage(QUESTION, "Pixwell", QUESTION_STYLE, c.answer));
            if (c.loadError)
                script.Expect(ExpectMessage("Error loading xpm image.", "Pixwell", wxOK | wxICON_ERROR));
            EXPECT_EQ(Drop(WindowOf(frame, c.part), Names(c.dropped)), !c.dropped.empty())
                << "a drop without files is refused";
            EXPECT_EQ(frame->GetFileName(), before) << "nothing opens before the drop is answered";
            Settle();
            EXPECT_EQ(log.count, 0) << "one message per failure";
        }
        const RecentList& recent = frame->GetRecentList();
        if (c.opened == KEPT)
        {
            EXPECT_EQ(frame->GetFileName(), before);
            EXPECT_EQ(frame->GetTitle(), titleBefore);
            EXPECT_EQ(frame->GetCanvas()->IsModified(), c.modified);
            EXPECT_EQ(recent.GetCount(), 1);
            continue;
        }
        const wxString opened = *c.opened ? dir.Path(c.opened) : wxString();
        EXPECT_EQ(frame->GetFileName(), opened);
        EXPECT_EQ(frame->GetTitle(), (opened.empty() ? wxString("Untitled") : opened) + " - Pixwell");
        EXPECT_FALSE(frame->GetCanvas()->IsModified());
        EXPECT_EQ(recent.GetEntry(0), opened.empty() ? before : opened);
        EXPECT_EQ(recent.GetCount(), opened.empty() ? 1 : 2) << "only the first file is opened";
        if (!opened.empty())
        {
            EXPECT_EQ(frame->GetCanvas()->GetImage().GetSize(), wxImage(opened).GetSize());
        }
    }
}

// The window system hands the window drops while a modal dialog is up; opened
// then, the file would replace the document in the middle of the dialog's command.
TEST_F(DropTest, NothingIsTakenWhileAModalDialogIsShown)
{
    Session session;
    MainFrame* frame = session.Frame();
    const wxArrayString dropped = Names({"picture.png"});
    wxDialog dialog(frame, wxID_ANY, "Pixwell");
    // What the toolkit does as a modal dialog comes up and goes.
    ASSERT_EQ(wxModalDialogHook::CallEnter(&dialog), wxID_NONE);
    for (Part part : {Part::Canvas, Part::ToolBar, Part::MenuBar})
        EXPECT_FALSE(Drop(WindowOf(frame, part), dropped));
    Settle();
    EXPECT_EQ(frame->GetTitle(), "Untitled - Pixwell");
    wxModalDialogHook::CallExit(&dialog);

    EXPECT_TRUE(Drop(frame, dropped));
    Settle();
    EXPECT_EQ(frame->GetFileName(), dropped[0]);
}
