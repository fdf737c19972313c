/*
 * Keeps a colour list and a lookup of positions in it, extending both together.
 */
#include "formats/bmp/GrowingPalette.h"

#include <algorithm>
#include <utility>

GrowingPalette::GrowingPalette(std::vector<std::uint32_t> entries) : m_entries(std::move(entries))
{
    for (std::size_t i = 0; i < std::min(m_entries.size(), MAX_ENTRIES); ++i)
        m_index.Add(m_entries[i], i);
}

std::size_t GrowingPalette::Append(std::uint32_t colour)
{
    // The constructor keeps an overlong table whole, so the size can already be past the limit
    // here.
    if (m_entries.size() >= MAX_ENTRIES)
        return NONE;
    m_entries.push_back(colour);
    m_index.Add(colour, m_entries.size() - 1);
    return m_entries.size() - 1;
}
