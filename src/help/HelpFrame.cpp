/*
 * Builds a window with a toolbar, a status bar and an HTML view, and steers it through two
 * handlers: tool clicks reach OnTool, which tells them apart by id, and close requests reach
 * OnClose. Both ways of closing hide the window, and the first page loads through a call queued
 * during construction.
 */
#include "help/HelpFrame.h"

#include "resources/helpback.xpm"
#include "resources/helpclose.xpm"
#include "resources/helpforward.xpm"

#include <wx/html/htmlwin.h>
#include <wx/toolbar.h>

// Toolbar clicks arrive as menu command events, so EVT_MENU catches them by tool id.
wxBEGIN_EVENT_TABLE(HelpFrame, wxFrame)
    EVT_MENU(HelpFrame::ID_HELP_BACK, HelpFrame::OnTool)
    EVT_MENU(HelpFrame::ID_HELP_FORWARD, HelpFrame::OnTool)
    EVT_MENU(HelpFrame::ID_HELP_CLOSE, HelpFrame::OnTool)
    EVT_CLOSE(HelpFrame::OnClose)
wxEND_EVENT_TABLE()

HelpFrame::HelpFrame(const wxString& location, const wxIcon& icon)
    : wxFrame(nullptr, wxID_ANY, _("Pixwell Help"), wxDefaultPosition, wxSize(600, 600), wxDEFAULT_FRAME_STYLE, "frame"),
      m_toolBar(nullptr),
      m_htmlWindow(nullptr),
      m_location(location)
{
    SetIcon(icon);
    CreateStatusBar();
    m_toolBar = CreateToolBar();
    m_toolBar->AddTool(ID_HELP_CLOSE, "", wxBitmap(helpclose_xpm), wxNullBitmap, wxITEM_NORMAL, _("Close Help"), "",
                       nullptr);
    m_toolBar->AddTool(ID_HELP_BACK, "", wxBitmap(helpback_xpm), wxNullBitmap, wxITEM_NORMAL, _("Go Back"), "",
                       nullptr);
    m_toolBar->AddTool(ID_HELP_FORWARD, "", wxBitmap(helpforward_xpm), wxNullBitmap, wxITEM_NORMAL, _("Go Forward"),
                       "", nullptr);
    // The bitmap size has to be set before Realize, which lays out the tools added so far.
    m_toolBar->SetToolBitmapSize(wxSize(24, 24));
    m_toolBar->Realize();

    m_htmlWindow = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "htmlWindow");
    // The page's title replaces %s. The frame is set first because the field number in the next
    // call refers to that frame's status bar.
    m_htmlWindow->SetRelatedFrame(this, _("Pixwell Help : %s"));
    m_htmlWindow->SetRelatedStatusBar(0);
    // Read once the event loop runs: parsing the page and decoding its pictures
    // would otherwise keep the main window from the screen.
    CallAfter([this] { m_htmlWindow->LoadPage(m_location); });
}

void HelpFrame::OnTool(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_HELP_CLOSE:
        Show(false);
        break;
    case ID_HELP_BACK:
        m_htmlWindow->HistoryBack();
        break;
    case ID_HELP_FORWARD:
        m_htmlWindow->HistoryForward();
        break;
    default:
        break;
    }
}

void HelpFrame::OnClose(wxCloseEvent& event)
{
    // The event is not skipped, so the default handling that would destroy the frame does not run;
    // the veto tells the caller of Close that the window stays.
    Show(false);
    if (event.CanVeto())
        event.Veto();
}
