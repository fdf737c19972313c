// The recent files as the frame uses them: loaded and saved with the store, shown in the
// File menu, and opened from it. The list itself is RecentList.
#include "app/EditorApp.h"
#include "app/MainFrame.h"

void MainFrame::LoadRecentFiles()
{
    m_recentList.Load(*g_config);
}

void MainFrame::SaveRecentFiles()
{
    m_recentList.Save(*g_config);
}

void MainFrame::RebuildRecentMenu()
{
    m_recentList.FillMenu(*m_recentMenu);
}

void MainFrame::AddRecentFile(const wxString& path)
{
    m_recentList.MoveToFront(path);
    RebuildRecentMenu();
}

void MainFrame::OnOpenRecent(wxCommandEvent& event)
{
    const int index = event.GetId() - ID_RECENT_FIRST;
    if (index < 0 || index >= MAX_RECENT_FILES)
        return;
    // A copy: a successful open reorders the list under it.
    const wxString path = m_recentList.GetEntry(index);
    ReplaceDocument(path);
}
