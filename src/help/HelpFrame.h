#pragma once

#include <wx/frame.h>
#include <wx/icon.h>

class wxHtmlWindow;
class wxToolBar;

/// The help viewer over the zipped HTML pages. Closing it only hides it, so
/// the page and its history last as long as the main frame.
class HelpFrame : public wxFrame
{
public:
    enum
    {
        ID_HELP_CLOSE = 0,
        ID_HELP_BACK = 1,
        ID_HELP_FORWARD = 2
    };

    /// Shows the pages at location, under the main window's icon.
    HelpFrame(const wxString& location, const wxIcon& icon);

    wxToolBar* m_toolBar;
    wxHtmlWindow* m_htmlWindow;
    wxString m_location;

private:
    void OnTool(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxDECLARE_EVENT_TABLE();
};
