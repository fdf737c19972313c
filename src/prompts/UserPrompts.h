#pragma once

#include <wx/colour.h>
#include <wx/string.h>

class wxFileDialog;
class wxWindow;

/// Where the program asks the user for a file path or a colour, and tells of
/// an error. The native
/// dialogs do not hand back what a test hook sets on them, so tests install
/// their own answers here; the program itself only ever uses the default.
class UserPrompts
{
public:
    virtual ~UserPrompts() = default;

    /// Shows the file dialog; returns its result and, on wxID_OK, the chosen path.
    virtual int ChooseFile(wxFileDialog& dialog, wxString& path);
    /// The colour dialog; an invalid colour when the user cancels.
    virtual wxColour ChooseColour(wxWindow* parent, const wxColour& initial);

    /// The error box every failed command shows: the message, an OK button and an error icon.
    static void ShowError(const wxString& message, const wxString& caption);
    /// A notice with the toolkit's default caption and an OK button, centred.
    static void ShowNotice(const wxString& message);

    static UserPrompts& Get();
    /// Installs other prompts (not owned); nullptr restores the default.
    static void Set(UserPrompts* prompts);
};
