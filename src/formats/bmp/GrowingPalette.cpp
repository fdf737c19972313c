#include "formats/bmp/GrowingPalette.h"

#include <algorithm>
#include <utility>

GrowingPalette::GrowingPalette(std::vector<std::uint32_t> entries) : m_entries(std::move(entries))
{
    m_slots.fill(EMPTY);
    for (std::size_t i = 0; i < std::min(m_entries.size(), MAX_ENTRIES); ++i)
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
    const std::uint32_t colour = m_entries[entry];
    std::uint64_t& slot = m_slots[SlotOf(colour)];
    if (slot == EMPTY)
        slot = std::uint64_t(colour) << 32 | entry;
}
