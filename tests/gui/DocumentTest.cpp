/*
 * Sends menu commands to the main frame and checks what they leave behind: the canvas image, the
 * file name, the title, the recent list and the files on disk. Answers are queued before each
 * command, because the command runs its dialogs before it returns. Text prompts and message boxes
 * are answered through a DialogScript, file dialogs through the prompts object, which also keeps
 * what the last file dialog was given.
 */
#include "Fixtures.h"
#include "FrameAccess.h"
#include "Session.h"

#include "canvas/ImageCanvas.h"

#include <wx/filedlg.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/menu.h>

namespace {

// The order counts: the filter indexes used further down are positions in this list, 0 for XPM, 1
// for BMP and 2 for PNG.
const char* const FILTER = "XPM Files(*.xpm)|*.xpm|BMP Files(*.bmp)|*.bmp|PNG Files(*.png)|*.png";
const long ERROR_BOX = wxOK | wxICON_ERROR;

class DocumentTest : public SessionTest
{
protected:
    TempDir dir;
};

} // namespace

TEST_F(DocumentTest, NewAsksForASizeAndFallsBackToTheDefault)
{
    // A lower-case x is needed between the sides, and spaces around it are allowed. An upper-case
    // X, a side of 500, an empty text and a cancelled prompt all end in the default 24 by 24.
    const struct
    {
        const char* typed;
        int answer;
        wxSize size;
    } cases[] = {
        {"32x16", wxID_OK, {32, 16}},  {"16 x 16", wxID_OK, {16, 16}}, {"2x2", wxID_OK, {2, 2}},
        {"16X16", wxID_OK, {24, 24}},  {"500x20", wxID_OK, {24, 24}},  {"", wxID_OK, {24, 24}},
        {"40x40", wxID_CANCEL, {24, 24}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // A name left from an earlier document, so that the checks below prove the command clears
        // it.
        FrameAccess::SetFileName(frame, "/tmp/was-here.xpm");
        wxExpectModal<wxTextEntryDialog> entry(c.typed, c.answer);
        {
            DialogScript script;
            script.Expect(entry);
            // The expected size doubles as the sign of a fallback, so a validly typed 24x24 cannot
            // join this table: it would wait for an error box that does not belong to it.
            if (c.size == wxSize(24, 24))
                script.Expect(ExpectMessage("Invalid size entered.  Using default size.", "Pixwell", ERROR_BOX));
            session->Command(ID_NEW);
        }
        EXPECT_EQ(canvas->GetImage().GetSize(), c.size);
        // The far corner, to show that the blank image is filled to its last cell.
        EXPECT_EQ(PixelOf(canvas->GetImage(), c.size.x - 1, c.size.y - 1), *wxWHITE);
        EXPECT_FALSE(canvas->IsModified());
        EXPECT_TRUE(frame->GetFileName().empty());
        EXPECT_EQ(frame->GetTitle(), "Untitled - Pixwell");
    }
}

TEST_F(DocumentTest, SizePromptOffersTheCurrentOrDefaultSize)
{
    // Records what the size prompt shows and then cancels it. The results go out through pointers
    // because the script works on a copy of the expectation and OnInvoked is const.
    class Capture : public wxExpectModalBase<wxTextEntryDialog, Capture>
    {
    public:
        explicit Capture(wxString* text, wxString* message) : m_text(text), m_message(message) {}

    protected:
        int OnInvoked(wxTextEntryDialog* dialog) const override
        {
            *m_text = dialog->GetValue();
            *m_message = dialog->GetTitle();
            return wxID_CANCEL;
        }
        wxString* m_text;
        wxString* m_message;
    };
    wxString text, title;
    canvas->NewBlankImage(32, 16);
    {
        DialogScript script;
        script.Expect(Capture(&text, &title));
        session->Command(ID_RESIZE);
    }
    EXPECT_EQ(text, "32x16");
    EXPECT_EQ(title, "Pixwell");
    {
        // Cancelling New still brings the error box and the default size, while the cancelled
        // resize above it shows no box.
        DialogScript script;
        script.Expect(Capture(&text, &title));
        script.Expect(ExpectMessage("Invalid size entered.  Using default size.", "Pixwell", ERROR_BOX));
        session->Command(ID_NEW);
    }
    EXPECT_EQ(text, "24x24");
    // An image without cells is offered as it is, 0x0, and not replaced by the default size.
    canvas->NewBlankImage(0, 0);
    {
        DialogScript script;
        script.Expect(Capture(&text, &title));
        session->Command(ID_RESIZE);
    }
    EXPECT_EQ(text, "0x0");
}

TEST_F(DocumentTest, ResizeKeepsTheDocumentAndIgnoresBadSizes)
{
    FrameAccess::SetFileName(frame, "/tmp/art.png");
    canvas->SetPixel(0, 0, *wxRED);
    // Taken after the painting, so it is the title of a modified document that the resize must
    // leave alone.
    const wxString title = frame->GetTitle();
    // No error box is scripted: unlike New, a resize drops a bad size silently. A side of 1 is
    // refused, while New accepts 2x2.
    for (const char* typed : {"16X16", "1x10", "abc"})
    {
        DialogScript script;
        script.Expect(wxExpectModal<wxTextEntryDialog>(typed));
        session->Command(ID_RESIZE);
    }
    EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(24, 24));
    {
        DialogScript script;
        script.Expect(wxExpectModal<wxTextEntryDialog>("30x20"));
        session->Command(ID_RESIZE);
    }
    EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(30, 20));
    EXPECT_EQ(PixelOf(canvas->GetImage(), 0, 0), *wxRED);
    // Column 29 lies beyond the old width of 24, so it holds the transparent colour.
    EXPECT_EQ(PixelOf(canvas->GetImage(), 29, 0), wxColour(255, 0, 255));
    EXPECT_TRUE(canvas->IsModified());
    EXPECT_EQ(frame->GetFileName(), "/tmp/art.png");
    EXPECT_EQ(frame->GetTitle(), title);
}

TEST_F(DocumentTest, OpenShowsTheDialogAndTakesTheFile)
{
    // The upper-case extension must not keep the file from opening.
    const wxString path = dir.Path("Picture.BMP");
    WriteImage(EveryKindOfPixel(), path, wxBITMAP_TYPE_BMP);
    prompts.files.push_back({wxID_OK, path});
    session->Command(ID_OPEN);
    EXPECT_EQ(prompts.lastTitle, "Open File");
    EXPECT_EQ(prompts.lastFilter, FILTER);
    EXPECT_EQ(prompts.lastDirectory, "");
    EXPECT_EQ(prompts.lastName, "");
    // The mask names every flag of interest, so the comparison also proves that the others in it
    // are absent, such as multiple selection or a must-exist check.
    EXPECT_EQ(prompts.lastStyle & (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE |
                                   wxFD_CHANGE_DIR),
              wxFD_OPEN);
    EXPECT_EQ(frame->GetFileName(), path);
    EXPECT_EQ(frame->GetTitle(), path + " - Pixwell");
    EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(9, 7));
    EXPECT_EQ(frame->GetRecentList().GetCount(), 1);
    EXPECT_EQ(RecentFilesMenu(frame)->FindItem(ID_RECENT_FIRST)->GetItemLabelText(), "1  " + path);
}

TEST_F(DocumentTest, CancelledOpenLeavesTheBlankDocument)
{
    // A size and a name unlike the default, to show that the old document does not survive a
    // cancelled Open: a blank, untitled one of 24 by 24 takes its place.
    canvas->NewBlankImage(40, 40);
    FrameAccess::SetFileName(frame, "/tmp/x.xpm");
    prompts.files.push_back({wxID_CANCEL, ""});
    session->Command(ID_OPEN);
    EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(24, 24));
    EXPECT_EQ(frame->GetTitle(), "Untitled - Pixwell");
}

TEST_F(DocumentTest, SaveOfAnUntitledDocumentIsSaveAs)
{
    const wxString path = dir.Path("new.png");
    canvas->SetPixel(2, 2, *wxRED);
    prompts.files.push_back({wxID_OK, path});
    session->Command(ID_SAVE);
    EXPECT_EQ(prompts.lastTitle, "Save As: 'untitled'");
    EXPECT_EQ(prompts.lastDirectory, "");
    EXPECT_EQ(prompts.lastName, "");
    EXPECT_EQ(prompts.lastFilter, FILTER);
    EXPECT_EQ(prompts.lastStyle & (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(frame->GetFileName(), path);
    EXPECT_EQ(frame->GetTitle(), path + " - Pixwell");
    EXPECT_FALSE(canvas->IsModified());
    // Reads the file back from disk, so the painted cell is checked in what was saved and not in
    // the canvas.
    EXPECT_EQ(PixelOf(wxImage(path), 2, 2), *wxRED);
    EXPECT_EQ(frame->GetRecentList().GetCount(), 0) << "saving does not add to the recent list";
}

TEST_F(DocumentTest, SaveAsOffersTheCurrentFolderAndName)
{
    const wxString path = dir.Path("icon.png");
    WriteImage(EveryKindOfPixel(), path, wxBITMAP_TYPE_PNG);
    frame->OpenDocument(path);
    prompts.files.push_back({wxID_CANCEL, ""});
    session->Command(ID_SAVE_AS);
    EXPECT_EQ(prompts.lastTitle, "Save As: '" + path + "'");
    EXPECT_EQ(prompts.lastDirectory, wxPathOnly(path));
    // The name is offered without its extension.
    EXPECT_EQ(prompts.lastName, "icon");
    EXPECT_EQ(frame->GetFileName(), path);

    {
        // Confirming the dialog with an empty path is an error of its own, with a box that has no
        // title; the document keeps its name.
        DialogScript script;
        script.Expect(ExpectMessage("No filename selected", "", ERROR_BOX));
        prompts.files.push_back({wxID_OK, ""});
        session->Command(ID_SAVE_AS);
    }
    EXPECT_EQ(frame->GetFileName(), path);
}

TEST_F(DocumentTest, FormatFollowsTheExtensionOfTheSavedName)
{
    // Only the path the dialog returns counts: the chosen file type adds no
    // extension, so a name without one is XPM under exactly that name, and a
    // file beside it with the extension the type would have added stays as it was.
    const wxString besideH = "kept as it was";
    {
        // The inner block closes the file before any save command runs, so its text is on disk by
        // then.
        wxFile beside(dir.Path("h.xpm"), wxFile::write);
        beside.Write(besideH);
    }
    // The filter deliberately disagrees with the extension: a.PNG is saved with the XPM filter
    // chosen and must still be a PNG. An extension that is not supported, as in d.jpg, gives XPM
    // content under that very name.
    const struct
    {
        const char* typed;
        int filter;
        const char* magic;
    } cases[] = {
        {"a.PNG", 0, "\x89PNG"}, {"b.bmp", 2, "BM"},        {"c.xpm", 1, "/* XPM */"}, {"d.jpg", 1, "/* XPM */"},
        {"e", 2, "/* XPM */"},   {"f", 1, "/* XPM */"}, {"h", 0, "/* XPM */"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        prompts.files.push_back({wxID_OK, dir.Path(c.typed)});
        prompts.filterIndexes.push_back(c.filter);
        session->Command(ID_SAVE_AS);
        EXPECT_EQ(frame->GetFileName(), dir.Path(c.typed));
        wxFile file(dir.Path(c.typed));
        // Zero-filled and longer than the longest signature, which has 9 characters, so the bytes
        // read always end in a null and can be compared as a string.
        char head[16] = {};
        file.Read(head, strlen(c.magic));
        EXPECT_EQ(std::string(head), c.magic);
    }
    EXPECT_EQ(ReadBytes(dir.Path("h.xpm")), besideH);
    // The names that would result if the chosen filter added its extension: e was saved with the
    // PNG filter, f with the BMP one.
    EXPECT_FALSE(wxFileExists(dir.Path("e.png")));
    EXPECT_FALSE(wxFileExists(dir.Path("f.bmp")));
}

TEST_F(DocumentTest, SavingAnEmptyImageFailsCleanly)
{
    canvas->NewBlankImage(0, 0);
    // With a name already set, Save writes directly and asks for no file.
    FrameAccess::SetFileName(frame, dir.Path("empty.xpm"));
    DialogScript script;
    script.Expect(ExpectMessage("Error saving image.", "Pixwell", ERROR_BOX));
    session->Command(ID_SAVE);
    // The failed save must not leave an empty or partial file behind.
    EXPECT_FALSE(wxFileExists(dir.Path("empty.xpm")));
}

TEST_F(DocumentTest, AboutShowsNameVersionAndDescription)
{
    DialogScript script;
    script.Expect(ExpectMessage("Pixwell 1.1\nSimple XPM image editor.\n\nPaint with both mouse buttons; press F1 for the keys.\n",
                                "About Pixwell", wxOK | wxICON_INFORMATION));
    session->Command(ID_ABOUT);
}
