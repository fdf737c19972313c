#pragma once

#include "formats/ImagePixels.h"

#include <cstdint>
#include <vector>

/// What a BMP held besides its pixels, so that a save keeps it. Empty for an
/// image that came from no BMP.
struct BmpRecord
{
    /// The bits a pixel of a palette BMP (1, 4 or 8); 0 when not one.
    int bitCount = 0;
    /// The header's fields past its first 40 bytes, when it has a colour
    /// space (108 bytes or more), and the profile its colour space points to.
    std::vector<unsigned char> headerTail;
    std::vector<unsigned char> profile;
    /// The resolution, horizontal then vertical, in pixels a metre.
    std::uint32_t pixelsPerMetre[2] = {0, 0};
    /// A palette BMP's colour table in its order, as red, green, blue and an alpha of 255.
    std::vector<ImagePixels::Rgba> palette;
};
