#pragma once

#include "formats/bmp/BmpHeader.h"

#include <cstddef>

/// The check a BMP file passes before any decoder sees it.
namespace BmpCheck
{

/// A whole BMP file: its headers must read (BmpHeader::Read, which also
/// keeps uncompressed pixel data within the file), its declared size must fit
/// HeaderCheck's limit, and an RLE4 or RLE8 stream must keep every run inside
/// its row and every delta inside the image, and end properly. Fills header.
bool IsSafe(const unsigned char* data, std::size_t size, BmpHeader& header);

} // namespace BmpCheck
