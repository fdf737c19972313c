/*
 * Numbers entries in palette order, which lets the first duplicate win.
 */
#include "formats/png/PngPaletteIndex.h"

PngPaletteIndex::PngPaletteIndex(const std::vector<ImagePixels::Rgba>& entries)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        Add(entries[i], i);
}
