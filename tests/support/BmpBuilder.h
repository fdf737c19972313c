#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

/// A BMP file made byte by byte for a test: the file header, an information
/// header of a chosen size, bit-field masks, a colour table, the pixel rows
/// and whatever follows them. The offsets, sizes and counts in the headers
/// follow from what is put in; any field can be set by hand afterwards.
class BmpBuilder
{
public:
    /// An uncompressed image of bitCount bits a pixel, pixels all 0, with an
    /// information header of infoSize bytes (12 for the old OS/2 header).
    BmpBuilder(int width, int height, int bitCount, std::uint32_t infoSize = 40);

    BmpBuilder& Compression(std::uint32_t compression);
    /// The masks of red, green, blue (and alpha): inside a header of 52 bytes
    /// or more, else after it.
    BmpBuilder& Masks(const std::vector<std::uint32_t>& masks);
    /// Colour table entries as red, green, blue; the header counts them.
    BmpBuilder& Table(const std::vector<std::array<std::uint8_t, 3>>& entries);
    BmpBuilder& TopDown();
    /// Each pixel's stored value, top row first, row by row.
    BmpBuilder& Pixels(const std::vector<std::uint32_t>& values);
    /// The pixel data as stored, for run-length encoded pixels.
    BmpBuilder& Data(const std::vector<unsigned char>& data);
    /// Bytes after the pixels, such as a profile.
    BmpBuilder& After(const std::vector<unsigned char>& bytes);
    /// A field of size bytes at that offset from the file's start, set in the
    /// bytes made, over what the builder put there.
    BmpBuilder& Field(std::size_t at, std::uint32_t value, int size = 4);

    std::vector<unsigned char> Bytes() const;

private:
    std::vector<unsigned char> StoredRows() const;

    int m_width;
    int m_height;
    int m_bitCount;
    std::uint32_t m_infoSize;
    std::uint32_t m_compression = 0;
    bool m_topDown = false;
    std::vector<std::uint32_t> m_masks;
    std::vector<std::array<std::uint8_t, 3>> m_table;
    std::vector<std::uint32_t> m_pixels;
    std::vector<unsigned char> m_data;
    bool m_hasData = false;
    std::vector<unsigned char> m_after;
    std::vector<std::pair<std::size_t, std::pair<std::uint32_t, int>>> m_fields;
};
