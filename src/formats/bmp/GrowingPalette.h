#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

/// A file's colour table in its order, taking the new colours of an edited
/// image at its end, up to the 256 entries that a byte can index. Colours are
/// 0xRRGGBB. A save looks up every pixel: a lookup is one probe, or rarely a
/// few, into a table of its own, open-addressed, of sixteen slots an entry,
/// each holding a colour and its entry together. The table is fixed in size,
/// so that a loop of lookups reads nothing but the slots it probes. (Looking
/// up only where a run of equal pixels ends costs more: the end of a run is a
/// branch mispredicted.)
class GrowingPalette
{
public:
    static constexpr std::size_t MAX_ENTRIES = 256;
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    /// A colour that the table holds twice is found at its first entry. Only
    /// the first MAX_ENTRIES entries are found.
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

    static constexpr std::size_t SLOTS = 16 * MAX_ENTRIES;

    /// The slot that holds the colour, or the empty one where it would go.
    std::size_t SlotOf(std::uint32_t colour) const
    {
        std::size_t slot = (colour * 0x9E3779B1u) >> 16 & (SLOTS - 1);
        while (m_slots[slot] != EMPTY && m_slots[slot] >> 32 != colour)
            slot = (slot + 1) & (SLOTS - 1);
        return slot;
    }
    void Index(std::size_t entry);

    std::vector<std::uint32_t> m_entries;
    /// Each slot's colour, shifted up, and its entry; EMPTY for none.
    std::array<std::uint64_t, SLOTS> m_slots;
};
