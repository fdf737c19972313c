#include "app/MainFrame.h"

#include "app/EditorApp.h"
#include "app/FileDropTarget.h"
#include "canvas/ImageCanvas.h"
#include "help/About.h"
#include "help/HelpFrame.h"
#include "help/HelpLocation.h"
#include "help/PrintCommands.h"
#include "resources/helpcontents.xpm"
#include "resources/new.xpm"
#include "resources/open.xpm"
#include "resources/pixwell.xpm"
#include "resources/save.xpm"
#include "resources/saveas.xpm"

#include <wx/cmndata.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

namespace {

/// The modified state the title showed when it was last set.
bool s_titleModified = false;

} // namespace

wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_MENU(ID_NEW, MainFrame::OnCommand)
    EVT_MENU(ID_RESIZE, MainFrame::OnCommand)
    EVT_MENU(ID_OPEN, MainFrame::OnCommand)
    EVT_MENU(ID_SAVE, MainFrame::OnCommand)
    EVT_MENU(ID_SAVE_AS, MainFrame::OnCommand)
    EVT_MENU(ID_CLOSE, MainFrame::OnCommand)
    EVT_MENU(ID_PRINT, MainFrame::OnPrintCommand)
    EVT_MENU(ID_PRINT_SETUP, MainFrame::OnPrintCommand)
    EVT_MENU(ID_PAGE_SETUP, MainFrame::OnPrintCommand)
    EVT_MENU(ID_PREVIEW, MainFrame::OnPrintCommand)
    EVT_MENU(ID_EXIT, MainFrame::OnExitCommand)
    EVT_MENU(ID_ABOUT, MainFrame::OnAbout)
    EVT_MENU(ID_HELP_CONTENTS, MainFrame::OnHelpContents)
    EVT_CLOSE(MainFrame::OnCloseWindow)
    // The range runs one id past the nine items; the handler ignores that
    // tenth id, which no item carries.
    EVT_MENU_RANGE(ID_RECENT_FIRST, ID_RECENT_FIRST + MAX_RECENT_FILES, MainFrame::OnOpenRecent)
wxEND_EVENT_TABLE()

MainFrame::MainFrame()
    : wxFrame(nullptr, wxID_ANY, "Pixwell", wxDefaultPosition, wxSize(700, 600), wxDEFAULT_FRAME_STYLE),
      m_fileMenu(nullptr),
      m_recentMenu(nullptr),
      m_toolBar(nullptr),
      m_canvas(nullptr),
      m_helpFrame(nullptr)
{
    SetIcon(wxIcon(pixwell_xpm));
    // The canvas covers the whole client area, and every paint of it passes
    // through the frame: left to the theme, the frame's background costs no
    // device context and no look-up of the theme's colours on each paint.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    m_helpFrame = new HelpFrame(HelpLocation(g_commandLine.empty() ? wxString() : g_commandLine[0]), GetIcon());
    BuildMenus();
    BuildToolBar();

    m_canvas = new ImageCanvas(this, *g_config, *this);
    // Made 700 wide, then narrowed to 670 once the toolbar and canvas exist:
    // the toolbar lays its tools out in the wider window, and the window
    // then shows at the size users know.
    SetSize(-1, -1, 670, 600, wxSIZE_USE_EXISTING);
    m_canvas->SetFocus();
    // The frame's drop target covers its client area, the canvas, and no
    // more: the toolbar and the menu bar lie outside it and need their own.
    SetDropTarget(new FileDropTarget(*this));
    m_toolBar->SetDropTarget(new FileDropTarget(*this));
    GetMenuBar()->SetDropTarget(new FileDropTarget(*this));

    LoadRecentFiles();
    RebuildRecentMenu();
    ShowBlankImage(BLANK_IMAGE_SIZE);
}

MainFrame::~MainFrame()
{
    SaveRecentFiles();
    m_helpFrame->Destroy();
}

void MainFrame::BuildMenus()
{
    m_recentMenu = new wxMenu;
    m_fileMenu = new wxMenu;
    m_fileMenu->Append(ID_NEW, _("&New\tCtrl-N"), "");
    m_fileMenu->Append(ID_RESIZE, _("&Resize\tCtrl-R"), "");
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(ID_OPEN, _("&Open...\tCtrl-O"), "");
    m_fileMenu->Append(ID_SAVE, _("&Save\tCtrl-S"), "");
    m_fileMenu->Append(ID_SAVE_AS, _("Save &As..."), "");
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(ID_CLOSE, _("&Close"), "");
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(ID_RECENT_FILES, _("Recent &Files"), m_recentMenu, "");
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(ID_EXIT, _("E&xit\tCtrl-W"), "");

    wxMenu* helpMenu = new wxMenu;
    helpMenu->Append(ID_ABOUT, _("&About Pixwell"), "");
    helpMenu->AppendSeparator();
    helpMenu->Append(ID_HELP_CONTENTS, _("&Help Contents\tF1"), "");

    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(m_fileMenu, _("&File"));
    menuBar->Append(helpMenu, _("&Help"));
    SetMenuBar(menuBar);
}

void MainFrame::BuildToolBar()
{
    m_toolBar = CreateToolBar();
    const struct
    {
        int id;
        const char* const* picture;
        const char* tooltip;
    } tools[] = {
        {ID_NEW, new_xpm, wxTRANSLATE("Create a new document")},
        {ID_OPEN, open_xpm, wxTRANSLATE("Open an existing file")},
        {ID_SAVE, save_xpm, wxTRANSLATE("Save changes")},
        {ID_SAVE_AS, saveas_xpm, wxTRANSLATE("Save to a different file")},
        {ID_HELP_CONTENTS, helpcontents_xpm, wxTRANSLATE("Help contents")},
    };
    for (const auto& tool : tools)
        m_toolBar->AddTool(tool.id, "", wxBitmap(tool.picture), wxNullBitmap, wxITEM_NORMAL,
                           wxGetTranslation(tool.tooltip), "", nullptr);
    m_toolBar->SetToolBitmapSize(wxSize(24, 24));
    m_toolBar->Realize();
}

void MainFrame::UpdateTitle(bool force)
{
    const bool modified = m_canvas->IsModified();
    if (modified == s_titleModified && !force)
        return;
    const wxString name = m_fileName.empty() ? _("Untitled") : m_fileName;
    SetTitle(wxString::Format("%s%s - Pixwell", name, modified ? "*" : ""));
    s_titleModified = modified;
}

// Every command is allowed in every state (the guard asks before anything is
// lost), so all but the recent list are enabled outright; setting them here
// keeps one place that decides, should a state ever disable one.
void MainFrame::UpdateCommandStates()
{
    m_fileMenu->Enable(ID_SAVE, true);
    m_fileMenu->Enable(ID_SAVE_AS, true);
    m_fileMenu->Enable(ID_CLOSE, true);
    m_fileMenu->Enable(ID_RECENT_FILES, m_recentList.GetCount() > 0);
    for (int id : {ID_NEW, ID_OPEN, ID_SAVE, ID_SAVE_AS})
        m_toolBar->EnableTool(id, m_fileMenu->IsEnabled(id));
}

void MainFrame::DocumentChanged()
{
    UpdateCommandStates();
    UpdateTitle(false);
}

void MainFrame::RefreshDocumentState()
{
    UpdateTitle(true);
    UpdateCommandStates();
}

void MainFrame::ShowBlankImage(const wxSize& size)
{
    m_canvas->NewBlankImage(size.GetWidth(), size.GetHeight());
    m_canvas->Redraw();
    RefreshDocumentState();
}

void MainFrame::OnCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_NEW:
        NewDocument();
        break;
    case ID_OPEN:
        OpenFromDialog();
        break;
    case ID_SAVE:
        SaveDocument();
        break;
    case ID_SAVE_AS:
        SaveDocumentAs();
        break;
    case ID_CLOSE:
        CloseDocument();
        break;
    case ID_RESIZE:
        ResizeDocument();
        break;
    default:
        break;
    }
}

void MainFrame::OnPrintCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_PRINT:
        PrintCommands::Print(this, *g_printData, m_fileName, m_canvas);
        break;
    case ID_PRINT_SETUP:
        PrintCommands::PrinterSetup(this, *g_printData);
        break;
    case ID_PAGE_SETUP:
        PrintCommands::PageSetup(this, *g_printData, *g_pageSetupData);
        break;
    case ID_PREVIEW:
        PrintCommands::Preview(this, *g_printData, m_fileName, m_canvas);
        break;
    default:
        break;
    }
}

void MainFrame::OnAbout(wxCommandEvent&)
{
    ShowAboutBox();
}

void MainFrame::OnExitCommand(wxCommandEvent&)
{
    Close(false);
}

void MainFrame::OnHelpContents(wxCommandEvent&)
{
    m_helpFrame->Show(true);
}

void MainFrame::OnCloseWindow(wxCloseEvent& event)
{
    if (event.CanVeto() && !CloseDocument())
    {
        event.Veto();
        return;
    }
    Destroy();
}
