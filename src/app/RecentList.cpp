/*
 * Keeps the recent paths in the first m_recentCount slots of a fixed array; MoveToFront changes
 * that array alone, so the menu and the store follow only once FillMenu and Save are called.
 */
#include "app/RecentList.h"

#include "services/ConfigNumber.h"

#include <wx/confbase.h>
#include <wx/menu.h>

#include <algorithm>

namespace {

wxString RecentKey(int index)
{
    return wxString::Format("RecentFile_%d", index);
}

} // namespace

void RecentList::Load(wxConfigBase& config)
{
    long count = 0;
    if (ReadConfigNumber(config, "RecentCount", &count))
        m_recentCount = static_cast<int>(std::clamp<long>(count, 0, MAX_RECENT_FILES));
    for (int i = 0; i < m_recentCount; ++i)
        config.Read(RecentKey(i), &m_recentFiles[i]);
}

void RecentList::Save(wxConfigBase& config) const
{
    config.Write("RecentCount", static_cast<long>(m_recentCount));
    for (int i = 0; i < m_recentCount; ++i)
        config.Write(RecentKey(i), m_recentFiles[i]);
}

void RecentList::MoveToFront(const wxString& path)
{
    const wxString* const begin = m_recentFiles;
    // The slot the shift below ends at: with A, B, C stored, moving C gives 2 and leaves C, A, B.
    int last = static_cast<int>(std::find(begin, begin + m_recentCount, path) - begin);
    if (last == m_recentCount)
    {
        // A new path shifts the whole array, so a full list loses its last entry.
        last = MAX_RECENT_FILES - 1;
        m_recentCount = std::min(m_recentCount + 1, MAX_RECENT_FILES);
    }
    // Runs downwards so that each entry is copied before it is overwritten.
    for (int j = last; j > 0; --j)
        m_recentFiles[j] = m_recentFiles[j - 1];
    m_recentFiles[0] = path;
}

void RecentList::FillMenu(wxMenu& menu) const
{
    for (int id = ID_RECENT_FIRST; id < ID_RECENT_FIRST + MAX_RECENT_FILES; ++id)
    {
        if (menu.FindItem(id))
            menu.Destroy(id);
    }
    for (int i = 0; i < m_recentCount; ++i)
    {
        // A menu label takes "&" as the mark of a mnemonic; doubled, it shows as itself.
        wxString path = m_recentFiles[i];
        path.Replace("&", "&&");
        // The "&" before the number makes that digit the item's mnemonic.
        menu.Append(ID_RECENT_FIRST + i, wxString::Format("&%d  %s", i + 1, path), "");
    }
}
