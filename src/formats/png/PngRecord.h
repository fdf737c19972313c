#pragma once

#include "formats/ImagePixels.h"
#include "formats/png/PngLowBytes.h"

#include <cstdint>
#include <string>
#include <vector>

/// An ancillary PNG chunk kept as the file had it, to be written back as it was.
struct PngChunk
{
    std::string name;
    std::vector<unsigned char> data;
    /// Where it stood: libpng's PNG_HAVE_IHDR (before the palette),
    /// PNG_HAVE_PLTE (before the pixels) or PNG_AFTER_IDAT.
    int location;
};

/// What a PNG held besides its pixels, so that a save keeps it. Empty for an
/// image that came from no PNG.
struct PngRecord
{
    /// The colour type and bit depth as stored; -1 when not a PNG.
    int colourType = -1;
    int bitDepth = 0;
    /// Whether the file was interlaced (Adam7).
    bool interlaced = false;
    /// A grey or RGB file's tRNS colour key, grey or red, green, blue at the
    /// file's depth; empty when it has none.
    std::vector<std::uint16_t> colourKey;
    /// What a 16-bit file's samples held below the image's 8 bits.
    PngLowBytes lowBytes;
    /// A palette file's entries in their order, as red, green, blue, alpha.
    std::vector<ImagePixels::Rgba> palette;
    std::vector<PngChunk> chunks;
};
