#include "formats/bmp/BmpHeader.h"

#include "formats/bmp/BmpLayout.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace BmpLayout;

bool IsKnownInfoSize(std::uint32_t size)
{
    for (std::uint32_t known : {12, 40, 52, 56, 64, 108, 124})
    {
        if (size == known)
            return true;
    }
    return false;
}

bool SuitsCompression(unsigned bitCount, unsigned compression)
{
    switch (compression)
    {
    case BI_RGB:
        return bitCount == 1 || bitCount == 2 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
               bitCount == 32;
    case BI_RLE8:
        return bitCount == 8;
    case BI_RLE4:
        return bitCount == 4;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        return bitCount == 16 || bitCount == 32;
    default:
        return false;
    }
}

// The old OS/2 header keeps 16-bit sizes and has neither compression nor a
// count of colours.
void ReadCoreHeader(const unsigned char* data, BmpHeader& header)
{
    header.width = LittleEndian(data + CORE_WIDTH, 2);
    header.height = LittleEndian(data + CORE_HEIGHT, 2);
    header.bitCount = LittleEndian(data + CORE_BIT_COUNT, 2);
    header.entrySize = 3;
}

void ReadInfoHeader(const unsigned char* data, BmpHeader& header)
{
    header.width = static_cast<std::int32_t>(LittleEndian(data + WIDTH, 4));
    const std::int64_t height = static_cast<std::int32_t>(LittleEndian(data + HEIGHT, 4));
    header.topDown = height < 0;
    header.height = std::llabs(height);
    header.bitCount = LittleEndian(data + BIT_COUNT, 2);
    header.compression = LittleEndian(data + COMPRESSION, 4);
    header.pixelsPerMetre[0] = LittleEndian(data + PIXELS_PER_METRE_X, 4);
    header.pixelsPerMetre[1] = LittleEndian(data + PIXELS_PER_METRE_Y, 4);
    header.coloursUsed = LittleEndian(data + COLOURS_USED, 4);
}

/// Whether a mask's bits lie side by side: adding its lowest bit then carries
/// through all of them.
bool Contiguous(std::uint32_t mask)
{
    const std::uint32_t lowest = mask & (~mask + 1);
    return ((mask + lowest) & mask) == 0;
}

// Bit fields lie in the header from 52 bytes on (alpha from 56 on); after
// the 40-byte header they follow it, with an alpha field only when the
// compression says so. Plain pixels have fixed fields: 5 bits a colour in
// 16 bits, a byte a colour in 24 and 32, and no alpha. False when the masks
// are not there to read or not contiguous; maskBytes the bytes they take
// after the header.
bool ReadMasks(const unsigned char* data, std::size_t size, BmpHeader& header, std::size_t& maskBytes)
{
    maskBytes = 0;
    if (header.compression != BI_BITFIELDS && header.compression != BI_ALPHABITFIELDS)
    {
        const bool fiveBits = header.bitCount == 16;
        const std::uint32_t plain[] = {fiveBits ? 0x7C00u : 0xFF0000u, fiveBits ? 0x03E0u : 0x00FF00u,
                                       fiveBits ? 0x001Fu : 0x0000FFu};
        if (header.bitCount >= 16)
            std::copy(plain, plain + 3, header.masks);
        return true;
    }
    const bool afterHeader = header.infoSize < MASKS_HEADER_SIZE;
    const bool alpha = afterHeader ? header.compression == BI_ALPHABITFIELDS : header.infoSize >= ALPHA_HEADER_SIZE;
    const std::size_t count = alpha ? 4 : 3;
    if (RED_MASK + 4 * count > size)
        return false;
    // Bits beyond the pixel are never set: a mask of only those is no field.
    const std::uint32_t pixelBits = header.bitCount >= 32 ? 0xFFFFFFFF : (1u << header.bitCount) - 1;
    for (std::size_t i = 0; i < count; ++i)
    {
        header.masks[i] = LittleEndian(data + RED_MASK + 4 * i, 4) & pixelBits;
        if (!Contiguous(header.masks[i]))
            return false;
    }
    maskBytes = afterHeader ? 4 * count : 0;
    return true;
}

// The decoders find the pixels at the pixel offset; one inside the headers,
// the masks or the table would have them read those as pixels.
bool TableFits(BmpHeader& header, std::size_t maskBytes, std::size_t size)
{
    header.tableAt = INFO_SIZE + header.infoSize + maskBytes;
    std::uint64_t entries = header.coloursUsed;
    if (header.bitCount <= 8)
    {
        if (entries > (1u << header.bitCount))
            return false;
        if (entries == 0)
            entries = 1u << header.bitCount;
    }
    header.tableEntries = static_cast<std::size_t>(entries);
    const std::uint64_t tableEnd = header.tableAt + entries * header.entrySize;
    return header.pixelOffset >= tableEnd && header.pixelOffset <= size;
}

void ReadColourSpace(const unsigned char* data, std::size_t size, BmpHeader& header)
{
    if (header.infoSize < V4_HEADER_SIZE)
        return;
    header.colourSpace = LittleEndian(data + COLOUR_SPACE, 4);
    header.calibrated =
        std::any_of(data + CALIBRATION, data + CALIBRATION_END, [](unsigned char byte) { return byte != 0; });
    if (header.infoSize < V5_HEADER_SIZE || !header.NamesProfile())
        return;
    const std::uint64_t at = INFO_SIZE + static_cast<std::uint64_t>(LittleEndian(data + PROFILE_DATA, 4));
    const std::uint64_t length = LittleEndian(data + PROFILE_SIZE, 4);
    if (at <= size && length <= size - at)
    {
        header.profileAt = static_cast<std::size_t>(at);
        header.profileSize = static_cast<std::size_t>(length);
    }
}

} // namespace

bool BmpHeader::Read(const unsigned char* data, std::size_t size)
{
    *this = BmpHeader();
    if (size < INFO_SIZE + 4 || data[0] != 'B' || data[1] != 'M')
        return false;
    infoSize = LittleEndian(data + INFO_SIZE, 4);
    if (!IsKnownInfoSize(infoSize) || INFO_SIZE + infoSize > size)
        return false;
    pixelOffset = LittleEndian(data + PIXEL_OFFSET, 4);
    if (infoSize == CORE_HEADER_SIZE)
        ReadCoreHeader(data, *this);
    else
        ReadInfoHeader(data, *this);
    if (width <= 0 || height <= 0 || !SuitsCompression(bitCount, compression))
        return false;
    std::size_t maskBytes = 0;
    if (!ReadMasks(data, size, *this, maskBytes) || !TableFits(*this, maskBytes, size))
        return false;
    ReadColourSpace(data, size, *this);
    rowBytes = static_cast<std::size_t>(RowBytes(static_cast<std::uint64_t>(width), bitCount));
    return RunLengthEncoded() || static_cast<std::uint64_t>(height) <= (size - pixelOffset) / rowBytes;
}

bool BmpHeader::NamesProfile() const
{
    return colourSpace == PROFILE_EMBEDDED || colourSpace == PROFILE_LINKED;
}

bool BmpHeader::RunLengthEncoded() const
{
    return compression == BI_RLE8 || compression == BI_RLE4;
}
