#pragma once

#include "formats/ImagePixels.h"
#include "formats/png/PngLowBytes.h"

#include <cstddef>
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

namespace PngFile
{

/// Ancillary data a file may carry in all, compressed as stored; a file with
/// more is refused rather than held in memory, by PngCheck before libpng
/// reads it and by the reader after.
constexpr std::size_t MAX_ANCILLARY_BYTES = 64u << 20;

/// What holding a chunk costs besides its data, counted against the cap with
/// it: countless empty chunks are bounded as one large chunk is.
constexpr std::size_t CHUNK_COST = sizeof(PngChunk);

} // namespace PngFile
