#include "Fixtures.h"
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

class GuardTest : public GuiTest
{
protected:
    void Run(Caller caller, State state);

    TempDir dir;
};

void GuardTest::Run(Caller caller, State state)
{
    SCOPED_TRACE(std::string(Name(caller)) + " with " + Name(state));
    const wxString document = dir.Path("document.png");
    const wxString other = dir.Path("other.xpm");
    wxImage small(3, 3);
    small.SetRGB(wxRect(0, 0, 3, 3), 10, 20, 30);
    WriteImage(small, other, wxBITMAP_TYPE_XPM);
    WriteImage(wxImage(24, 24), document, wxBITMAP_TYPE_PNG);

    Session session;
    MainFrame* frame = session.Frame();
    const bool untitled = state == State::YesUntitledCancelled || state == State::YesUntitledSavesAs;
    if (!untitled)
        frame->OpenDocument(document);
    frame->AddRecentFile(other);
    if (state == State::YesSaveFails)
        frame->m_fileName = dir.Path("missing/document.png");
    if (state != State::Unmodified)
        frame->m_canvas->SetPixel(1, 1, *wxRED);
    const wxString fileBefore = frame->m_fileName;

    const bool asked = state != State::Unmodified;
    const bool goesOn =
        state == State::Unmodified || state == State::YesSaves || state == State::YesUntitledSavesAs || state == State::No;
    const wxString savedAs = dir.Path("saved.png");
    {
        DialogScript script;
        if (asked)
        {
            const int answer = state == State::No ? wxID_NO : state == State::Cancel ? wxID_CANCEL : wxID_YES;
            script.Expect(ExpectMessage(QUESTION, "Pixwell", wxYES_NO | wxCANCEL | wxICON_EXCLAMATION, answer));
        }
        if (state == State::YesSaveFails)
            script.Expect(ExpectMessage("Error saving image.", "Pixwell", wxOK | wxICON_ERROR));
        if (state == State::YesUntitledCancelled)
            prompts.files.push_back({wxID_CANCEL, ""});
        if (state == State::YesUntitledSavesAs)
            prompts.files.push_back({wxID_OK, savedAs});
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
        Settle();
    }

    const bool closesWindow = caller == Caller::WindowClose || caller == Caller::Exit;
    EXPECT_EQ(session.FrameAlive(), !(goesOn && closesWindow));
    if (state == State::YesSaves || state == State::YesUntitledSavesAs)
    {
        const wxString saved = state == State::YesSaves ? document : savedAs;
        EXPECT_EQ(PixelOf(wxImage(saved), 1, 1), *wxRED) << "the changes were saved first";
        wxRemoveFile(savedAs);
    }
    if (!session.FrameAlive())
        return;
    ImageCanvas* canvas = frame->m_canvas;
    if (!goesOn)
    {
        EXPECT_TRUE(canvas->IsModified());
        EXPECT_EQ(PixelOf(canvas->GetImage(), 1, 1), *wxRED);
        EXPECT_EQ(frame->m_fileName, fileBefore);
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
        EXPECT_EQ(frame->m_fileName, other);
        EXPECT_EQ(frame->GetTitle(), other + " - Pixwell");
        break;
    default:
        EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(24, 24));
        EXPECT_EQ(PixelOf(canvas->GetImage(), 1, 1), *wxWHITE);
        EXPECT_TRUE(frame->m_fileName.empty());
        EXPECT_EQ(frame->GetTitle(), "Untitled - Pixwell");
        break;
    }
}

} // namespace

TEST_F(GuardTest, EveryCallerHonoursEveryAnswer)
{
    for (Caller caller : {Caller::Close, Caller::New, Caller::Open, Caller::Recent, Caller::WindowClose, Caller::Exit})
        for (State state : {State::Unmodified, State::YesSaves, State::YesSaveFails, State::YesUntitledCancelled,
                            State::YesUntitledSavesAs, State::No, State::Cancel})
            Run(caller, state);
}

TEST_F(GuardTest, AfterNoTheBlankDocumentAsksNothing)
{
    Session session;
    session.Frame()->m_canvas->SetPixel(0, 0, *wxRED);
    {
        DialogScript script;
        script.Expect(ExpectMessage(QUESTION, "Pixwell", wxYES_NO | wxCANCEL | wxICON_EXCLAMATION, wxID_NO));
        session.Command(ID_CLOSE);
    }
    session.Command(ID_CLOSE);
    EXPECT_EQ(session.Frame()->GetTitle(), "Untitled - Pixwell");
}
