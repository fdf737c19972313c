#pragma once

#include "formats/bmp/BmpHeader.h"
#include "formats/bmp/BmpLayout.h"

#include <cstddef>

/// The check a BMP file passes before any decoder sees it.
namespace BmpCheck
{

/// The bytes at the start of a file that hold all its headers, its masks and
/// its colour table: these, or up to where the pixels start if that is further.
constexpr std::size_t HEAD_BYTES = BmpLayout::INFO_SIZE + BmpLayout::V5_HEADER_SIZE;

/// A BMP file of size bytes, of which head holds the first HEAD_BYTES, or up
/// to where its pixels start if that is further (all when it is shorter): its
/// headers must read (BmpHeader::Read) and its declared size fit
/// HeaderCheck's limit. Fills header.
bool HeadIsSafe(const unsigned char* head, std::size_t size, BmpHeader& header);

/// A whole BMP file: its headers must read (BmpHeader::Read, which also
/// keeps uncompressed pixel data within the file), its declared size must fit
/// HeaderCheck's limit, and an RLE4 or RLE8 stream must keep every run inside
/// its row and every delta inside the image, and end properly. Fills header.
bool IsSafe(const unsigned char* data, std::size_t size, BmpHeader& header);

} // namespace BmpCheck
