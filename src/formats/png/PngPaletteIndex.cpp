#include "formats/png/PngPaletteIndex.h"

PngPaletteIndex::PngPaletteIndex(const std::vector<ImagePixels::Rgba>& entries)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        Add(entries[i], i);
}

std::size_t PngPaletteIndex::Find(const ImagePixels::Rgba& colour) const
{
    const std::size_t slot = SlotOf(Key(colour));
    return m_entries[slot] == 0 ? NONE : m_entries[slot] - 1u;
}

void PngPaletteIndex::Add(const ImagePixels::Rgba& colour, std::size_t entry)
{
    const std::uint32_t key = Key(colour);
    const std::size_t slot = SlotOf(key);
    if (m_entries[slot] != 0)
        return;
    m_keys[slot] = key;
    m_entries[slot] = static_cast<std::uint16_t>(entry + 1);
}

std::uint32_t PngPaletteIndex::Key(const ImagePixels::Rgba& colour)
{
    return std::uint32_t(colour[0]) << 24 | std::uint32_t(colour[1]) << 16 | std::uint32_t(colour[2]) << 8 | colour[3];
}

/// The slot that holds the key, or the empty one where it would go.
std::size_t PngPaletteIndex::SlotOf(std::uint32_t key) const
{
    std::size_t slot = (key * 2654435761u) >> 22;
    while (m_entries[slot] != 0 && m_keys[slot] != key)
        slot = (slot + 1) % SLOTS;
    return slot;
}
