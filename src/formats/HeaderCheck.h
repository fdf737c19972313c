#pragma once

#include <cstddef>
#include <cstdint>

class wxFile;
struct BmpHeader;

/// Checks made from a file's own header before any decoder sees it, so that a
/// damaged or hostile file is refused instead of crashing a decoder or making
/// it allocate what the header claims.
namespace HeaderCheck
{

/// The largest image, in pixels, that any format may declare. 8192 × 8192
/// takes 192 MiB as RGB, 256 MiB with alpha, and the view and a save each
/// need their own copies of rows on top: beyond that an image costs more
/// than a desktop editor can sanely hold, and a header claiming more is
/// almost always damaged or hostile.
constexpr std::int64_t MAX_PIXELS = std::int64_t(8192) * 8192;

/// True when a width × height image stays within MAX_PIXELS.
bool SaneSize(std::int64_t width, std::int64_t height);

/// A whole BMP file: its headers must read (BmpHeader::Read, which also
/// keeps uncompressed pixel data within the file), its declared size must fit
/// the limit, and an RLE4 or RLE8 stream must keep every run inside its row
/// and every delta inside the image, and end properly. Fills header.
bool BmpIsSafe(const unsigned char* data, std::size_t size, BmpHeader& header);

/// A PNG file, read chunk header by chunk header: no chunk may claim more
/// bytes than the file has left, the ancillary chunks together no more than
/// PngFile::MAX_ANCILLARY_BYTES (each with its PngFile::CHUNK_COST), and the
/// image's declared size must fit the limit.
bool PngIsSafe(wxFile& file);

} // namespace HeaderCheck
