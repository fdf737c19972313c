#pragma once

#include "formats/ImagePixels.h"
#include "formats/PaletteIndex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// A PNG palette's entries found by their red, green, blue and alpha
/// (PaletteIndex). A colour the palette holds twice is found at its first
/// entry.
class PngPaletteIndex
{
public:
    static constexpr std::size_t NONE = PaletteIndex::NONE;

    explicit PngPaletteIndex(const std::vector<ImagePixels::Rgba>& entries);

    /// The entry that holds the colour, or NONE.
    std::size_t Find(const ImagePixels::Rgba& colour) const { return m_index.Find(Key(colour)); }
    /// Makes the colour entry number entry, unless an earlier entry holds it.
    void Add(const ImagePixels::Rgba& colour, std::size_t entry) { m_index.Add(Key(colour), entry); }

private:
    static std::uint32_t Key(const ImagePixels::Rgba& colour)
    {
        return std::uint32_t(colour[0]) << 24 | std::uint32_t(colour[1]) << 16 | std::uint32_t(colour[2]) << 8 |
               colour[3];
    }

    PaletteIndex m_index;
};
