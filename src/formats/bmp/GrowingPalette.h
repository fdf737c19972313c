#pragma once

#include "formats/PaletteIndex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// A file's colour table in its order, taking the new colours of an edited
/// image at its end, up to the 256 entries that a byte can index. Colours are
/// 0xRRGGBB, found through a PaletteIndex. (Looking up only where a run of
/// equal pixels ends costs more: the end of a run is a branch mispredicted.)
class GrowingPalette
{
public:
    static constexpr std::size_t MAX_ENTRIES = PaletteIndex::MAX_ENTRIES;
    static constexpr std::size_t NONE = PaletteIndex::NONE;

    /// A colour that the table holds twice is found at its first entry. Only
    /// the first MAX_ENTRIES entries are found.
    explicit GrowingPalette(std::vector<std::uint32_t> entries);

    /// The entry that holds the colour, or NONE.
    std::size_t Find(std::uint32_t colour) const { return m_index.Find(colour); }

    /// Appends the colour and gives its entry; NONE when the table is full.
    std::size_t Append(std::uint32_t colour);

    const std::vector<std::uint32_t>& Entries() const { return m_entries; }

private:
    std::vector<std::uint32_t> m_entries;
    PaletteIndex m_index;
};
