#pragma once

#include <cstddef>
#include <cstdint>

/// Where a BMP file keeps the fields the editor reads: the 14-byte file header,
/// then the information header, whose first field is its own size.
namespace BmpLayout
{

constexpr std::size_t FILE_SIZE = 2;
constexpr std::size_t PIXEL_OFFSET = 10;
constexpr std::size_t INFO_SIZE = 14;
constexpr std::size_t WIDTH = 18;
constexpr std::size_t HEIGHT = 22;
constexpr std::size_t PLANES = 26;
constexpr std::size_t BIT_COUNT = 28;
constexpr std::size_t COMPRESSION = 30;
constexpr std::size_t IMAGE_BYTES = 34;
constexpr std::size_t PIXELS_PER_METRE_X = 38;
constexpr std::size_t PIXELS_PER_METRE_Y = 42;
constexpr std::size_t COLOURS_USED = 46;
/// The smallest information header with all of the fields above.
constexpr std::uint32_t INFO_HEADER_SIZE = 40;
constexpr std::size_t INFO_HEADER_END = INFO_SIZE + INFO_HEADER_SIZE;
// Longer headers keep the bit-field masks of red, green and blue (52 bytes
// on) and alpha (56 on); after the 40-byte header they follow it instead.
constexpr std::size_t RED_MASK = 54;
constexpr std::uint32_t MASKS_HEADER_SIZE = 52;
constexpr std::uint32_t ALPHA_HEADER_SIZE = 56;
// The 108-byte header goes on with a colour space; "sRGB" needs nothing after
// it, a calibrated one the endpoints and gammas that follow.
constexpr std::size_t COLOUR_SPACE = 70;
constexpr std::uint32_t V4_HEADER_SIZE = 108;
constexpr std::uint32_t LCS_SRGB = 0x73524742;
constexpr std::uint32_t LCS_CALIBRATED_RGB = 0;
constexpr std::size_t CALIBRATION = 74;
constexpr std::size_t CALIBRATION_END = 122;
// The 124-byte header ends with where its profile lies, counted from the
// header's start, and how long it is; the colour space says whether there is one.
constexpr std::size_t PROFILE_DATA = 126;
constexpr std::size_t PROFILE_SIZE = 130;
constexpr std::uint32_t V5_HEADER_SIZE = 124;
constexpr std::uint32_t PROFILE_EMBEDDED = 0x4D424544;
constexpr std::uint32_t PROFILE_LINKED = 0x4C494E4B;

// The old OS/2 header keeps 16-bit sizes, at other offsets, and has neither a
// palette count nor compression.
constexpr std::uint32_t CORE_HEADER_SIZE = 12;
constexpr std::size_t CORE_WIDTH = 18;
constexpr std::size_t CORE_HEIGHT = 20;
constexpr std::size_t CORE_BIT_COUNT = 24;

constexpr unsigned BI_RGB = 0;
constexpr unsigned BI_RLE8 = 1;
constexpr unsigned BI_RLE4 = 2;
constexpr unsigned BI_BITFIELDS = 3;
constexpr unsigned BI_ALPHABITFIELDS = 6;

/// Bytes a stored row takes: rows are padded to whole 32-bit words.
inline std::uint64_t RowBytes(std::uint64_t width, unsigned bitCount)
{
    return (width * bitCount + 31) / 32 * 4;
}

inline std::uint32_t LittleEndian(const unsigned char* at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

inline void StoreLittleEndian(unsigned char* at, std::uint32_t value, int bytes = 4)
{
    for (int i = 0; i < bytes; ++i, value >>= 8)
        at[i] = static_cast<unsigned char>(value & 0xFF);
}

} // namespace BmpLayout
