#pragma once

#include "app/CommandIds.h"
#include "app/RecentList.h"
#include "canvas/DocumentListener.h"

#include <wx/frame.h>
#include <wx/image.h>

class HelpFrame;
class ImageCanvas;
class wxMenu;
class wxToolBar;

/// The main window: menus, toolbar, title, command routing, the document
/// commands and the recent-files list.
class MainFrame : public wxFrame, public DocumentListener
{
public:
    /// The image every session starts with, and the one a closed document leaves.
    static inline const wxSize BLANK_IMAGE_SIZE = wxSize(24, 24);

    MainFrame();
    ~MainFrame() override;

    /// Sets the title from the file name and the modified flag; without force
    /// only when the modified state differs from the one the title shows.
    void UpdateTitle(bool force);
    /// Enables the menu items and tools that the document's state allows.
    void UpdateCommandStates();
    /// After an edit of the image: the commands and the "*" of the title follow it.
    void DocumentChanged() override;
    /// After a change of file or image: the title is set anew, and the commands follow.
    void RefreshDocumentState();
    /// Shows a new white image of that size, unmodified.
    void ShowBlankImage(const wxSize& size);

    // Document commands.
    wxSize AskImageSize(int width, int height);
    void NewDocument();
    void ResizeDocument();
    void OpenDocument(const wxString& path);
    void OpenFromDialog();
    /// Opens path in place of the document once the unsaved-changes guard has
    /// let it go; an empty path leaves the blank document the guard put there.
    void ReplaceDocument(const wxString& path);
    /// Opens the first of the files dropped on the window, as a recent-files entry opens.
    void OpenDroppedFiles(const wxArrayString& names);
    void SaveDocument();
    void SaveDocumentAs();
    /// Ends the document, asking to save unsaved changes; false when the user kept it.
    bool CloseDocument();

    // Recent files.
    void LoadRecentFiles();
    void SaveRecentFiles();
    void RebuildRecentMenu();
    void AddRecentFile(const wxString& path);

    ImageCanvas* GetCanvas() const { return m_canvas; }
    /// The current document's path; empty while it is untitled.
    const wxString& GetFileName() const { return m_fileName; }
    const RecentList& GetRecentList() const { return m_recentList; }

private:
    /// Tests name a document without the file dialog.
    friend class FrameAccess;

    void BuildMenus();
    void BuildToolBar();

    void OnCommand(wxCommandEvent& event);
    void OnPrintCommand(wxCommandEvent& event);
    void OnExitCommand(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnHelpContents(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnOpenRecent(wxCommandEvent& event);

    wxMenu* m_fileMenu;
    wxMenu* m_recentMenu;
    wxToolBar* m_toolBar;
    wxString m_fileName;
    ImageCanvas* m_canvas;
    HelpFrame* m_helpFrame;
    RecentList m_recentList;

    wxDECLARE_EVENT_TABLE();
};
