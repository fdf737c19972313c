#pragma once

#include "app/MainFrame.h"
#include "prompts/UserPrompts.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>
#include <wx/testing.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/weakref.h>

#include <deque>
#include <memory>
#include <vector>
#include <ostream>
#include <utility>

class ImageCanvas;

/// Colours in failure messages read as #RRGGBB.
inline void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << (colour.IsOk() ? colour.GetAsString(wxC2S_HTML_SYNTAX) : wxString("invalid colour"));
}

inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}

inline void PrintTo(const wxSize& size, std::ostream* out)
{
    *out << size.x << "x" << size.y;
}

/// Answers the text entry of wxGetTextFromUser with the given text.
template <>
class wxExpectModal<wxTextEntryDialog> : public wxExpectModalBase<wxTextEntryDialog>
{
public:
    explicit wxExpectModal(const wxString& value, int id = wxID_OK) : m_value(value), m_id(id) {}

    mutable wxString m_message;
    mutable wxString m_default;

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        m_default = dialog->GetValue();
        dialog->SetValue(m_value);
        return m_id;
    }

    wxString m_value;
    int m_id;
};

/// Expects a message box with exactly this text, caption, buttons and icon, and answers it.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage>
{
public:
    ExpectMessage(const wxString& message, const wxString& caption, long style, int answer = wxID_OK)
        : m_message(message), m_caption(caption), m_style(style), m_answer(answer)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;
    wxString GetDefaultDescription() const override { return "message box \"" + m_message + "\""; }

    wxString m_message;
    wxString m_caption;
    long m_style;
    int m_answer;
};

/// A run of expected dialogs built at run time; checks on destruction that all appeared.
class DialogScript
{
public:
    DialogScript();
    ~DialogScript();
    template <class E>
    DialogScript& Expect(const E& expectation)
    {
        m_expectations.emplace_back(new E(expectation));
        m_hook.AddExpectation(*m_expectations.back());
        return *this;
    }

private:
    wxTestingModalHook m_hook;
    std::vector<std::unique_ptr<wxModalExpectation>> m_expectations;
};

/// File and colour answers given in advance; the dialogs' settings are kept for checks.
class ScriptedPrompts : public UserPrompts
{
public:
    int ChooseFile(wxFileDialog& dialog, wxString& path) override;
    wxColour ChooseColour(wxWindow* parent, const wxColour& initial) override;

    std::deque<std::pair<int, wxString>> files;
    /// The file type the user picks in the next file dialogs; none leaves the dialog's own.
    std::deque<int> filterIndexes;
    std::deque<wxColour> colours;
    wxString lastTitle;
    wxString lastDirectory;
    wxString lastName;
    wxString lastFilter;
    long lastStyle = 0;
    int fileDialogs = 0;
    wxColour lastInitialColour;
};

/// Delivers a mouse event to the window's own handlers, as the window system would.
void SendMouse(wxWindow* window, wxEventType type, const wxPoint& at, bool left, bool right, bool middle = false);

/// Delivers a character to the window's own handlers; true when it let the key go on (skipped it).
bool SendKey(wxWindow* window, int code);

/// The settings file of the fake home folder.
wxString ConfigPath();

/// One run of the program: services, the main frame, and on end the frame's
/// destruction and the committing of the store, as at a real exit.
class Session
{
public:
    explicit Session(const wxArrayString& arguments = wxArrayString());
    ~Session();

    MainFrame* Frame() const { return m_frame.get(); }
    bool FrameAlive() const { return m_frame.get() != nullptr; }
    /// Sends the frame a menu command, as a menu item, tool or accelerator does.
    void Command(int id);
    /// Ends the run now (destroying the frame if still open).
    void End();

private:
    wxWeakRef<MainFrame> m_frame;
    bool m_ended = false;
};

/// The File menu's Recent Files submenu.
wxMenu* RecentFilesMenu(const MainFrame* frame);

/// A fixture with a fresh settings store and scripted prompts.
class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedPrompts prompts;
};

/// A fixture with the program running for the whole test.
class SessionTest : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<Session> session;
    MainFrame* frame = nullptr;
    ImageCanvas* canvas = nullptr;
};

/// Notes whatever message box appears and closes it with OK.
class RecordMessage : public wxExpectModalBase<wxMessageDialog, RecordMessage>
{
public:
    explicit RecordMessage(std::vector<wxString>* seen) : m_seen(seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        m_seen->push_back(dialog->GetMessage());
        return wxID_OK;
    }
    std::vector<wxString>* m_seen;
};

/// Replaces the settings file with this text, as a user editing it by hand.
void WriteConfig(const wxString& text);

/// Counts what the toolkit logs, so that a failure shows one message and no more.
class CountingLog : public wxLog
{
public:
    CountingLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CountingLog() override { wxLog::SetActiveTarget(m_previous); }
    int count = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Message)
            ++count;
    }

private:
    wxLog* m_previous;
};
