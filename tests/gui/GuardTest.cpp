/*
 * Checks the question about unsaved changes for each way of leaving a document, crossed with each
 * state and answer. A row of EXPECTED says what the user meets and what happens to the document;
 * Run sets up that state in a new Session, queues the answers, triggers the caller and compares
 * the outcome. Answers must be queued before the command, in the order the program asks for them.
 * The outcome is checked on the saved file first and then, if the window is still there, on the
 * frame and canvas.
 */
#include "Fixtures.h"
#include "FrameAccess.h"
#include "Session.h"

#include "canvas/ImageCanvas.h"

namespace {

enum class Caller
{
    Close,
    New,
    Open,
    Recent,
    WindowClose,
    Exit
};

// The Yes states give the same answer and differ in what the save meets: a file it can write, one
// it cannot, or no name yet, where the Save As dialog is cancelled or accepted.
enum class State
{
    Unmodified,
    YesSaves,
    YesSaveFails,
    YesUntitledCancelled,
    YesUntitledSavesAs,
    No,
    Cancel
};

const char* const QUESTION = "Document has been modified. Save it?";

// The enumerator's value is the index, so the names must keep the order of the enum, here and in
// the overload for State.
const char* Name(Caller caller)
{
    static const char* const names[] = {"Close", "New", "Open", "Recent", "WindowClose", "Exit"};
    return names[static_cast<int>(caller)];
}

const char* Name(State state)
{
    static const char* const names[] = {"Unmodified", "YesSaves", "YesSaveFails", "YesUntitledCancelled", "YesUntitledSavesAs", "No",
                                         "Cancel"};
    return names[static_cast<int>(state)];
}

/// What the user meets and what becomes of the document, for one state of it.
struct Expected
{
    State state;
    bool asked;
    /// The action that asked goes on: the document is closed, replaced or the window goes.
    bool goesOn;
    // Where the red pixel must be found afterwards: in the file that was opened, or in the one
    // picked in the Save As dialog.
    enum
    {
        NOTHING,
        OVER_DOCUMENT,
        TO_CHOSEN_NAME
    } saved;
};

// The rows are walked, not looked up by state, so a new State is tested only once it has a row
// here.
const Expected EXPECTED[] = {
    {State::Unmodified, false, true, Expected::NOTHING},
    {State::YesSaves, true, true, Expected::OVER_DOCUMENT},
    {State::YesSaveFails, true, false, Expected::NOTHING},
    {State::YesUntitledCancelled, true, false, Expected::NOTHING},
    {State::YesUntitledSavesAs, true, true, Expected::TO_CHOSEN_NAME},
    {State::No, true, true, Expected::NOTHING},
    {State::Cancel, true, false, Expected::NOTHING},
};

class GuardTest : public GuiTest
{
protected:
    void Run(Caller caller, const Expected& expected);

    TempDir dir;
};

void GuardTest::Run(Caller caller, const Expected& expected)
{
    const State state = expected.state;
    SCOPED_TRACE(std::string(Name(caller)) + " with " + Name(state));
    const wxString document = dir.Path("document.png");
    const wxString other = dir.Path("other.xpm");
    // The size tells the outcomes apart: 3 × 3 is this file, 5 × 4 the image New makes, and 24 ×
    // 24 the blank document.
    wxImage small(3, 3);
    small.SetRGB(wxRect(0, 0, 3, 3), 10, 20, 30);
    WriteImage(small, other, wxBITMAP_TYPE_XPM);
    // Written anew in each run, because a run that saves over it leaves the red pixel behind. Its
    // pixels are black, so the white expected after Close cannot come from this file.
    WriteImage(wxImage(24, 24), document, wxBITMAP_TYPE_PNG);

    Session session;
    MainFrame* frame = session.Frame();
    const bool untitled = state == State::YesUntitledCancelled || state == State::YesUntitledSavesAs;
    if (!untitled)
        frame->OpenDocument(document);
    // Added after the document was opened, which makes it the first recent entry, the one the
    // Recent caller picks.
    frame->AddRecentFile(other);
    // The folder "missing" is never made, so saving under this name fails. Only the name changes;
    // the image is already loaded.
    if (state == State::YesSaveFails)
        FrameAccess::SetFileName(frame, dir.Path("missing/document.png"));
    if (state != State::Unmodified)
        frame->GetCanvas()->SetPixel(1, 1, *wxRED);
    const wxString fileBefore = frame->GetFileName();

    const bool goesOn = expected.goesOn;
    const wxString savedAs = dir.Path("saved.png");
    {
        DialogScript script;
        if (expected.asked)
        {
            // Yes is the answer for the states not named here; Unmodified does not get this far,
            // as its row has asked false.
            const int answer = state == State::No ? wxID_NO : state == State::Cancel ? wxID_CANCEL : wxID_YES;
            script.Expect(ExpectMessage(QUESTION, "Pixwell", wxYES_NO | wxCANCEL | wxICON_EXCLAMATION, answer));
        }
        if (state == State::YesSaveFails)
            script.Expect(ExpectMessage("Error saving image.", "Pixwell", wxOK | wxICON_ERROR));
        if (state == State::YesUntitledCancelled)
            prompts.files.push_back({wxID_CANCEL, ""});
        // This answer must precede the one for Open below, since the guard saves before Open asks
        // for its file: the queue is then saved.png, other.xpm.
        if (state == State::YesUntitledSavesAs)
            prompts.files.push_back({wxID_OK, savedAs});
        // New asks for a size, and Open for a file, only once the guard lets them go on, so their
        // answers are queued only then.
        if (goesOn && caller == Caller::New)
            script.Expect(wxExpectModal<wxTextEntryDialog>("5x4"));
        if (goesOn && caller == Caller::Open)
            prompts.files.push_back({wxID_OK, other});

        switch (caller)
        {
        case Caller::Close: session.Command(ID_CLOSE); break;
        case Caller::New: session.Command(ID_NEW); break;
        case Caller::Open: session.Command(ID_OPEN); break;
        case Caller::Recent: session.Command(ID_RECENT_FIRST); break;
        case Caller::WindowClose: frame->Close(false); break;
        case Caller::Exit: session.Command(ID_EXIT); break;
        }
        // A closed top-level window is deleted later, from the event loop, so the run settles
        // before it asks whether the frame is alive.
        Settle();
    }

    const bool closesWindow = caller == Caller::WindowClose || caller == Caller::Exit;
    EXPECT_EQ(session.FrameAlive(), !(goesOn && closesWindow));
    // Comes before the return for a closed window, so that the saves made on the way out are
    // checked too.
    if (expected.saved != Expected::NOTHING)
    {
        const wxString saved = expected.saved == Expected::OVER_DOCUMENT ? document : savedAs;
        EXPECT_EQ(PixelOf(wxImage(saved), 1, 1), *wxRED) << "the changes were saved first";
        // The folder serves all the runs of the test; a file left here could let a later run pass
        // without saving.
        wxRemoveFile(savedAs);
    }
    // From here on the frame is used again, which is allowed only while it exists.
    if (!session.FrameAlive())
        return;
    ImageCanvas* canvas = frame->GetCanvas();
    // A refused or failed step must leave everything in place: the change, the name and the mark
    // in the title. After a failed save the name is still the one under the missing folder.
    if (!goesOn)
    {
        EXPECT_TRUE(canvas->IsModified());
        EXPECT_EQ(PixelOf(canvas->GetImage(), 1, 1), *wxRED);
        EXPECT_EQ(frame->GetFileName(), fileBefore);
        EXPECT_TRUE(frame->GetTitle().Contains("* - Pixwell"));
        return;
    }
    EXPECT_FALSE(canvas->IsModified());
    switch (caller)
    {
    case Caller::New:
        EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(5, 4));
        EXPECT_EQ(frame->GetTitle(), "Untitled - Pixwell");
        break;
    case Caller::Open:
    case Caller::Recent:
        EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(3, 3));
        EXPECT_EQ(frame->GetFileName(), other);
        EXPECT_EQ(frame->GetTitle(), other + " - Pixwell");
        break;
    // Only Close gets here, as the two callers that close the window have returned above.
    default:
        EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(24, 24));
        EXPECT_EQ(PixelOf(canvas->GetImage(), 1, 1), *wxWHITE);
        EXPECT_TRUE(frame->GetFileName().empty());
        EXPECT_EQ(frame->GetTitle(), "Untitled - Pixwell");
        break;
    }
}

} // namespace

TEST_F(GuardTest, EveryCallerHonoursEveryAnswer)
{
    for (Caller caller : {Caller::Close, Caller::New, Caller::Open, Caller::Recent, Caller::WindowClose, Caller::Exit})
        for (const Expected& expected : EXPECTED)
            Run(caller, expected);
}

TEST_F(GuardTest, AfterNoTheBlankDocumentAsksNothing)
{
    Session session;
    session.Frame()->GetCanvas()->SetPixel(0, 0, *wxRED);
    {
        DialogScript script;
        script.Expect(ExpectMessage(QUESTION, "Pixwell", wxYES_NO | wxCANCEL | wxICON_EXCLAMATION, wxID_NO));
        session.Command(ID_CLOSE);
    }
    // Runs outside the script's scope, so no answer is ready: after No the document is blank and
    // unmodified, and this close must go through without a question.
    session.Command(ID_CLOSE);
    EXPECT_EQ(session.Frame()->GetTitle(), "Untitled - Pixwell");
}
