#pragma once

#include "formats/ImagePixels.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// Finds a colour's entry in a PNG palette of up to 256 entries in a few
/// instructions: a save looks up every pixel, and a tree or a general hash map
/// would cost more than all the rest of the writing. A colour the palette
/// holds twice is found at its first entry. Lookups may run on several threads
/// at once while nothing is added.
class PngPaletteIndex
{
public:
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    explicit PngPaletteIndex(const std::vector<ImagePixels::Rgba>& entries);

    /// The entry that holds the colour, or NONE.
    std::size_t Find(const ImagePixels::Rgba& colour) const;
    /// Makes the colour entry number entry, unless an earlier entry holds it.
    void Add(const ImagePixels::Rgba& colour, std::size_t entry);

private:
    /// Open addressing in four times the largest palette's slots: probes stay short.
    static constexpr std::size_t SLOTS = 1024;

    static std::uint32_t Key(const ImagePixels::Rgba& colour);
    std::size_t SlotOf(std::uint32_t key) const;

    std::vector<std::uint32_t> m_keys = std::vector<std::uint32_t>(SLOTS);
    /// The entry of each slot plus one; 0 for an empty slot.
    std::vector<std::uint16_t> m_entries = std::vector<std::uint16_t>(SLOTS);
};
