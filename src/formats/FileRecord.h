#pragma once

#include "formats/PngLowBytes.h"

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

/// An XPM's text as it was opened or last saved, so that a save changes only
/// the lines the user changed. Empty for an image that came from no XPM.
struct XpmExtras
{
    std::string text;
    /// The file's name without folder or extension: a save under another renames the array.
    std::string fileName;
    /// The prints of the rows the text reads as (XpmRowPrints): a save passes
    /// over the rows whose prints the image still has.
    std::vector<std::uint64_t> rowPrints;
};

/// What an opened file held besides its pixels, so that a save changes only
/// what the user changed. Empty for an image that came from no file.
struct FileRecord
{
    /// The PNG's colour type and bit depth as stored; -1 when not a PNG.
    int pngColourType = -1;
    int pngBitDepth = 0;
    /// Whether the PNG was interlaced (Adam7).
    bool pngInterlaced = false;
    /// A grey or RGB PNG's tRNS colour key, grey or red, green, blue at the
    /// file's depth; empty when it has none.
    std::vector<std::uint16_t> pngColourKey;
    /// What a 16-bit PNG's samples held below the image's 8 bits.
    PngLowBytes pngLowBytes;
    /// The bits a pixel of a palette BMP (1, 4 or 8); 0 when not one.
    int bmpBitCount = 0;
    /// A BMP header's fields past its first 40 bytes, when it has a colour
    /// space (108 bytes or more), and the profile its colour space points to.
    std::vector<unsigned char> bmpHeaderTail;
    std::vector<unsigned char> bmpProfile;
    /// A BMP's resolution, horizontal then vertical, in pixels a metre.
    std::uint32_t bmpPixelsPerMetre[2] = {0, 0};
    /// A palette PNG's or BMP's entries in their order, as red, green, blue,
    /// alpha (255 throughout for a BMP).
    std::vector<std::array<std::uint8_t, 4>> palette;
    std::vector<PngChunk> pngChunks;
    XpmExtras xpm;
};
