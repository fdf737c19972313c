#include "formats/bmp/GrowingPalette.h"

#include <utility>

GrowingPalette::GrowingPalette(std::vector<std::uint32_t> entries) : m_entries(std::move(entries))
{
    std::size_t slots = 4 * MAX_ENTRIES;
    while (slots < 4 * m_entries.size())
        slots *= 2;
    m_slots.assign(slots, 0);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        Index(i);
}

std::size_t GrowingPalette::Append(std::uint32_t colour)
{
    if (m_entries.size() >= MAX_ENTRIES)
        return NONE;
    m_entries.push_back(colour);
    Index(m_entries.size() - 1);
    return m_entries.size() - 1;
}

void GrowingPalette::Index(std::size_t entry)
{
    std::uint32_t& slot = m_slots[SlotOf(m_entries[entry])];
    if (slot == 0)
        slot = static_cast<std::uint32_t>(entry + 1);
}
