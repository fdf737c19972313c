#pragma once

#include <cstddef>
#include <cstdint>

/// What a BMP file's headers say, read from the file in one place, so that
/// the hostile-file check, the decoder and the record of what a save keeps
/// all agree on where the masks, the colour table and the pixels lie.
struct BmpHeader
{
    /// The information header's size: 12 for the old OS/2 header, else 40 or more.
    std::uint32_t infoSize = 0;
    std::int64_t width = 0;
    /// Rows, whichever way they are stored.
    std::int64_t height = 0;
    /// Rows stored top row first, which a negative height in the file says.
    bool topDown = false;
    unsigned bitCount = 0;
    unsigned compression = 0;
    /// The colour table's entries as the header gives them; 0 for "all".
    std::uint32_t coloursUsed = 0;
    /// The resolution, horizontal then vertical, in pixels a metre.
    std::uint32_t pixelsPerMetre[2] = {0, 0};
    /// The colour table: where it starts, how many entries it has (all that
    /// the bits a pixel can index unless the header gives fewer), and the bytes
    /// an entry takes: 3 in the old OS/2 header, else 4.
    std::size_t tableAt = 0;
    std::size_t tableEntries = 0;
    std::size_t entrySize = 4;
    /// The red, green, blue and alpha bits of a pixel of 16 bits or more,
    /// wherever the file keeps them, or those of plain pixels without bit
    /// fields; alpha 0 when the format gives no alpha.
    std::uint32_t masks[4] = {0, 0, 0, 0};
    std::size_t pixelOffset = 0;
    /// Bytes a stored row takes when the pixels are not run-length encoded.
    std::size_t rowBytes = 0;
    /// The colour space of a header of 108 bytes or more (0 otherwise), and
    /// whether its endpoints and gammas say anything.
    std::uint32_t colourSpace = 0;
    bool calibrated = false;
    /// The profile a 124-byte header points to, from the file's start; size 0
    /// when there is none or it does not lie within the file.
    std::size_t profileAt = 0;
    std::size_t profileSize = 0;

    /// Fills the fields from a file of size bytes, of which data holds the
    /// headers and the colour table (BmpCheck::HEAD_BYTES). False when it is
    /// no BMP this program reads, or when a header, the masks, the colour
    /// table or (unless run-length encoded) a row of pixels would lie outside
    /// the file, or the pixels would start inside the table.
    bool Read(const unsigned char* data, std::size_t size);

    /// Whether the colour space names a profile, embedded or linked.
    bool NamesProfile() const;
    /// Whether the pixels are run-length encoded.
    bool RunLengthEncoded() const;
};
