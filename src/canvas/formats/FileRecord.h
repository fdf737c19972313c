#pragma once

#include <array>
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

/// What an opened file held besides its pixels, so that a save changes only
/// what the user changed. Empty for an image that came from no file.
struct FileRecord
{
    /// The PNG's colour type and bit depth as stored; -1 when not a PNG.
    int pngColourType = -1;
    int pngBitDepth = 0;
    /// A palette PNG's entries in their order, as red, green, blue, alpha.
    std::vector<std::array<std::uint8_t, 4>> palette;
    std::vector<PngChunk> pngChunks;
};
