#pragma once

#include "app/MainFrame.h"
#include "app/UserPrompts.h"

#include <gtest/gtest.h>
#include <wx/testing.h>
#include <wx/textdlg.h>
#include <wx/weakref.h>

#include <deque>
#include <ostream>
#include <utility>

/// Colours in failure messages read as #RRGGBB.
inline void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << (colour.IsOk() ? colour.GetAsString(wxC2S_HTML_SYNTAX) : wxString("invalid colour"));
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

/// File and colour answers given in advance; the dialogs' settings are kept for checks.
class ScriptedPrompts : public UserPrompts
{
public:
    int ChooseFile(wxFileDialog& dialog, wxString& path) override;
    wxColour ChooseColour(wxWindow* parent, const wxColour& initial) override;

    std::deque<std::pair<int, wxString>> files;
    std::deque<wxColour> colours;
    wxString lastTitle;
    wxString lastDirectory;
    wxString lastName;
    wxString lastFilter;
    long lastStyle = 0;
    int fileDialogs = 0;
    wxColour lastInitialColour;
};

/// Runs pending events, idle handlers and delayed deletions until the toolkit is quiet.
void Settle();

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

/// A fixture with a fresh settings store and scripted prompts.
class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedPrompts prompts;
};
