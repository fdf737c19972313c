#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/RecentList.h"
#include "canvas/ConfigNumber.h"

#include <wx/confbase.h>
#include <wx/menu.h>

#include <algorithm>

namespace {

wxString RecentKey(int index)
{
    return wxString::Format("RecentFile_%d", index);
}

} // namespace

void MainFrame::LoadRecentFiles()
{
    long count = 0;
    // A count outside the list's bounds is taken as an empty or a full list.
    if (ReadConfigNumber(*g_config, "RecentCount", &count))
        m_recentCount = static_cast<int>(std::clamp<long>(count, 0, MAX_RECENT_FILES));
    for (int i = 0; i < m_recentCount; ++i)
        g_config->Read(RecentKey(i), &m_recentFiles[i]);
}

void MainFrame::SaveRecentFiles()
{
    g_config->Write("RecentCount", static_cast<long>(m_recentCount));
    for (int i = 0; i < m_recentCount; ++i)
        g_config->Write(RecentKey(i), m_recentFiles[i]);
}

void MainFrame::RebuildRecentMenu()
{
    for (int id = ID_RECENT_FIRST; id < ID_RECENT_FIRST + MAX_RECENT_FILES; ++id)
    {
        if (m_recentMenu->FindItem(id))
            m_recentMenu->Destroy(id);
    }
    for (int i = 0; i < m_recentCount; ++i)
    {
        // A menu label takes "&" as the mark of a mnemonic; doubled, it shows as itself.
        wxString path = m_recentFiles[i];
        path.Replace("&", "&&");
        m_recentMenu->Append(ID_RECENT_FIRST + i, wxString::Format("%d  %s", i + 1, path), "");
    }
}

void MainFrame::AddRecentFile(const wxString& path)
{
    MoveToFront(m_recentFiles, m_recentCount, path);
    RebuildRecentMenu();
}

void MainFrame::OnOpenRecent(wxCommandEvent& event)
{
    const int index = event.GetId() - ID_RECENT_FIRST;
    if (index < 0 || index >= MAX_RECENT_FILES)
        return;
    if (!CloseDocument())
        return;
    // A copy: a successful open reorders the list under it.
    const wxString path = m_recentFiles[index];
    if (!path.empty())
        OpenDocument(path);
}
