/*
 * Shows the toolkit's own dialogs and message boxes, and keeps the one object through which files
 * and colours are chosen. Get builds the default object at its first call and returns it while
 * none is installed.
 */
#include "prompts/UserPrompts.h"

#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace {

UserPrompts* s_installed = nullptr;

} // namespace

int UserPrompts::ChooseFile(wxFileDialog& dialog, wxString& path)
{
    const int result = dialog.ShowModal();
    // Any other result leaves path as the caller had it.
    if (result == wxID_OK)
        path = dialog.GetPath();
    return result;
}

wxColour UserPrompts::ChooseColour(wxWindow* parent, const wxColour& initial)
{
    wxColourData data;
    data.SetChooseFull(true);
    return wxGetColourFromUser(parent, initial, wxEmptyString, &data);
}

void UserPrompts::ShowError(const wxString& message, const wxString& caption)
{
    wxMessageBox(message, caption, wxOK | wxICON_ERROR, nullptr);
}

void UserPrompts::ShowNotice(const wxString& message)
{
    wxMessageBox(message, wxMessageBoxCaptionStr, wxOK | wxCENTRE, nullptr);
}

UserPrompts& UserPrompts::Get()
{
    static UserPrompts standard;
    return s_installed ? *s_installed : standard;
}

void UserPrompts::Set(UserPrompts* prompts)
{
    s_installed = prompts;
}
