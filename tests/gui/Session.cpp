/*
 * Runs the program inside the test process and answers its file and colour dialogs from queues
 * filled by the test, so nothing waits for a user. A fixture deletes the settings file and
 * installs the prompts before a Session starts the program, and teardown goes the other way round.
 * A Session feeds commands straight to the frame and lets pending events settle before it returns.
 */
#include "Session.h"

#include "app/EditorApp.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/stdpaths.h>
#include <wx/wfstream.h>
#include <wx/time.h>
#include <wx/utils.h>

// Compares only the buttons and the icon of the style; other bits are masked out, so they must not
// appear in the expected style either.
int ExpectMessage::OnInvoked(wxMessageDialog* dialog) const
{
    const long shown = wxOK | wxYES_NO | wxCANCEL | wxICON_MASK;
    EXPECT_EQ(dialog->GetMessage(), m_message);
    EXPECT_EQ(dialog->GetCaption(), m_caption) << m_message;
    EXPECT_EQ(dialog->GetMessageDialogStyle() & shown, m_style) << m_message;
    return m_answer;
}

DialogScript::DialogScript() : m_hook(__FILE__, __LINE__, "DialogScript")
{
}

DialogScript::~DialogScript()
{
    // Done in the body because the expectations are destroyed right after it, before the hook that
    // refers to them.
    m_hook.CheckUnmetExpectations();
}

int ScriptedPrompts::ChooseFile(wxFileDialog& dialog, wxString& path)
{
    ++fileDialogs;
    lastTitle = dialog.GetMessage();
    lastDirectory = dialog.GetDirectory();
    lastName = dialog.GetFilename();
    lastFilter = dialog.GetWildcard();
    lastStyle = dialog.GetWindowStyleFlag();
    // With no answer left the test fails but the dialog counts as cancelled, so the program goes
    // on. The settings above are recorded even then.
    if (files.empty())
    {
        ADD_FAILURE() << "unexpected file dialog \"" << lastTitle << "\"";
        return wxID_CANCEL;
    }
    const auto answer = files.front();
    files.pop_front();
    if (!filterIndexes.empty())
    {
        dialog.SetFilterIndex(filterIndexes.front());
        filterIndexes.pop_front();
    }
    if (answer.first == wxID_OK)
        path = answer.second;
    return answer.first;
}

wxColour ScriptedPrompts::ChooseColour(wxWindow*, const wxColour& initial)
{
    lastInitialColour = initial;
    if (colours.empty())
    {
        ADD_FAILURE() << "unexpected colour dialog";
        return wxNullColour;
    }
    const wxColour answer = colours.front();
    colours.pop_front();
    return answer;
}

void SendMouse(wxWindow* window, wxEventType type, const wxPoint& at, bool left, bool right, bool middle)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetPosition(at);
    event.SetLeftDown(left);
    event.SetRightDown(right);
    event.SetMiddleDown(middle);
    window->GetEventHandler()->ProcessEvent(event);
}

bool SendKey(wxWindow* window, int code)
{
    wxKeyEvent event(wxEVT_CHAR);
    event.SetEventObject(window);
    event.m_keyCode = code;
    window->GetEventHandler()->ProcessEvent(event);
    return event.GetSkipped();
}

wxString ConfigPath()
{
    return wxFileName(wxGetHomeDir(), ".Pixwell").GetFullPath();
}

Session::Session(const wxArrayString& arguments)
{
    wxArrayString args = arguments;
    // The first argument is the program's own path, as in argv; a caller with a list of its own
    // has to put one there too.
    if (args.empty())
        args.Add(PIXWELL_BUILD_DIR "/pixwell");
    m_frame = EditorApp::Start(args);
    Settle();
}

Session::~Session()
{
    End();
}

void Session::Command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_frame.get());
    m_frame->GetEventHandler()->ProcessEvent(event);
    Settle();
}

void Session::End()
{
    if (m_ended)
        return;
    // Set at once, so that the destructor does nothing after an explicit End.
    m_ended = true;
    if (m_frame)
        m_frame->Destroy();
    // Destroy only schedules a top-level window for deletion; the events have to run before the
    // program is finished.
    Settle();
    EditorApp::Finish();
}

void GuiTest::SetUp()
{
    if (wxFileExists(ConfigPath()))
        wxRemoveFile(ConfigPath());
    UserPrompts::Set(&prompts);
}

void GuiTest::TearDown()
{
    UserPrompts::Set(nullptr);
    EXPECT_TRUE(prompts.files.empty()) << "file answers left unused";
    EXPECT_TRUE(prompts.colours.empty()) << "colour answers left unused";
}

void SessionTest::SetUp()
{
    GuiTest::SetUp();
    session.reset(new Session);
    frame = session->Frame();
    canvas = frame->GetCanvas();
}

void SessionTest::TearDown()
{
    // The run ends while the scripted prompts are still installed.
    session.reset();
    GuiTest::TearDown();
}

void WriteConfig(const wxString& text)
{
    wxFileOutputStream out(ConfigPath());
    out.Write(text.utf8_str().data(), text.utf8_str().length());
}

wxMenu* RecentFilesMenu(const MainFrame* frame)
{
    return frame->GetMenuBar()->FindItem(ID_RECENT_FILES)->GetSubMenu();
}
