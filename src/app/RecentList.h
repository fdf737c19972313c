#pragma once

#include "app/CommandIds.h"

#include <wx/string.h>

class wxConfigBase;
class wxMenu;

/// The files opened last, most recent first, at most MAX_RECENT_FILES of
/// them: kept in the store as "RecentCount" and "RecentFile_0" on, and shown
/// as the menu items ID_RECENT_FIRST on.
class RecentList
{
public:
    /// Takes the stored list; a count outside 0 to MAX_RECENT_FILES is taken
    /// as an empty or a full list, and a missing entry stays empty but counts.
    void Load(wxConfigBase& config);
    void Save(wxConfigBase& config) const;
    /// Puts path at the head: an equal entry (letter case counts) moves up,
    /// otherwise the list grows by one and drops its oldest entry past the limit.
    void MoveToFront(const wxString& path);
    /// Replaces the menu's recent items with one per entry, numbered from 1.
    void FillMenu(wxMenu& menu) const;

    int GetCount() const { return m_recentCount; }
    /// The entry's path; empty past the count.
    const wxString& GetEntry(int index) const { return m_recentFiles[index]; }

private:
    int m_recentCount = 0;
    wxString m_recentFiles[MAX_RECENT_FILES];
};
