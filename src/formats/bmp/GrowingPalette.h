#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// A file's colour table in its order, taking the new colours of an edited
/// image at its end, up to the 256 entries that a byte can index. Colours are
/// 0xRRGGBB. A save looks up every pixel, twice: a lookup is one probe, or
/// rarely a few, into a table of its own, open-addressed, with at least
/// sixteen slots an entry, each holding a colour and its entry together.
/// (Looking up only where a run of equal pixels ends costs more: the end of a
/// run is a branch mispredicted.)
class GrowingPalette
{
public:
    static constexpr std::size_t MAX_ENTRIES = 256;
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    /// A colour that the table holds twice is found at its first entry.
    explicit GrowingPalette(std::vector<std::uint32_t> entries);

    /// The entry that holds the colour, or NONE.
    std::size_t Find(std::uint32_t colour) const
    {
        const std::uint64_t held = m_slots[SlotOf(colour)];
        return held == EMPTY ? NONE : static_cast<std::size_t>(held & 0xFFFFFFFF);
    }

    /// Appends the colour and gives its entry; NONE when the table is full.
    std::size_t Append(std::uint32_t colour);

    const std::vector<std::uint32_t>& Entries() const { return m_entries; }

private:
    /// A slot of no colour: a colour's slot holds it in its upper half.
    static constexpr std::uint64_t EMPTY = ~std::uint64_t(0);

    /// The slot that holds the colour, or the empty one where it would go.
    std::size_t SlotOf(std::uint32_t colour) const
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = (colour * 0x9E3779B1u) >> 16 & mask;
        while (m_slots[slot] != EMPTY && m_slots[slot] >> 32 != colour)
            slot = (slot + 1) & mask;
        return slot;
    }
    void Index(std::size_t entry);

    std::vector<std::uint32_t> m_entries;
    /// Each slot's colour, shifted up, and its entry; EMPTY for none.
    std::vector<std::uint64_t> m_slots;
};
