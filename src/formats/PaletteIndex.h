#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// Finds a colour's entry in a palette of up to 256 entries in a few
/// instructions: a save looks up every pixel, and a tree or a general hash map
/// would cost more than all the rest of the writing. A colour is a 32-bit key
/// (a BMP's 0xRRGGBB, a PNG's red, green, blue and alpha). Open addressing in
/// four slots an entry, each holding a key and its entry together, in a table
/// of fixed size: a loop of lookups reads nothing but the slots it probes.
/// Lookups may run on several threads at once while nothing is added.
class PaletteIndex
{
public:
    static constexpr std::size_t MAX_ENTRIES = 256;
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    PaletteIndex() { m_slots.fill(EMPTY); }

    /// The entry that holds the key, or NONE.
    std::size_t Find(std::uint32_t key) const
    {
        const std::uint64_t held = m_slots[SlotOf(key)];
        return held == EMPTY ? NONE : static_cast<std::size_t>(held & 0xFFFFFFFF);
    }

    /// Makes the key entry number entry, unless an earlier entry holds it.
    void Add(std::uint32_t key, std::size_t entry)
    {
        std::uint64_t& slot = m_slots[SlotOf(key)];
        if (slot == EMPTY)
            slot = std::uint64_t(key) << 32 | entry;
    }

private:
    static constexpr int SLOT_BITS = 10;
    static constexpr std::size_t SLOTS = std::size_t(1) << SLOT_BITS;
    static_assert(SLOTS >= 4 * MAX_ENTRIES, "probes stay short");
    /// A slot of no key: a key's slot holds it in its upper half and an entry,
    /// below 2^32 - 1, in its lower half.
    static constexpr std::uint64_t EMPTY = ~std::uint64_t(0);

    /// The slot that holds the key, or the empty one where it would go.
    std::size_t SlotOf(std::uint32_t key) const
    {
        std::size_t slot = (key * 2654435761u) >> (32 - SLOT_BITS);
        while (m_slots[slot] != EMPTY && m_slots[slot] >> 32 != key)
            slot = (slot + 1) & (SLOTS - 1);
        return slot;
    }

    std::array<std::uint64_t, SLOTS> m_slots;
};
