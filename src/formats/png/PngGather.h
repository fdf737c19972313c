#pragma once

#include "formats/LargeBuffer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

/// A PNG file read chunk by chunk, its image data (the IDAT chunks' contents)
/// gathered into one buffer to be inflated whole, everything else kept as it
/// came. libpng can then be given the file again as it was (Replay), or an
/// outline of it that holds all but the pixels (Outline).
class PngGather
{
public:
    /// Fills the buffer with the file's next bytes and says whether there were as many.
    using Source = std::function<bool(void*, std::size_t)>;

    explicit PngGather(const Source& source) : m_source(source) {}

    /// Reads the file up to its end (IEND) when it is of a form the direct
    /// decoder takes (8-bit RGB, RGBA or palette, not interlaced) and
    /// unremarkable: its header and every image data chunk whole with their
    /// checksums, the image data in one run of chunks and within a bound of
    /// what the pixels need. Otherwise stops where it found out, and false.
    bool Read();

    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    int ColourType() const { return m_colourType; }
    /// The bytes of a pixel, in the forms gathered: RGBA 4, RGB 3, palette 1.
    int PixelBytes() const { return m_colourType == 6 ? 4 : m_colourType == 2 ? 3 : 1; }
    /// The image data gathered.
    const unsigned char* Data() const { return m_data.get(); }
    std::size_t DataSize() const { return m_dataSize; }

    /// The file as it was: what was read, then what the source still holds.
    Source Replay() const;
    /// The file as an image of one pixel, a zero, for libpng to check and
    /// read all but the pixels.
    std::vector<unsigned char> Outline() const;

private:
    /// Bytes read, in order, either kept or in the image data.
    struct Span
    {
        bool data;
        std::size_t offset;
        std::size_t size;
    };

    bool ReadHeader();
    bool Take(unsigned char* out, std::size_t size, bool data);
    bool TakeImageData(std::size_t length);

    const Source& m_source;
    std::vector<unsigned char> m_kept;
    LargeBuffer::Bytes m_data;
    std::size_t m_dataSize = 0;
    std::size_t m_dataCap = 0;
    std::vector<Span> m_spans;
    /// Where in the kept bytes the run of image data chunks starts and ends.
    std::size_t m_runStart = 0;
    std::size_t m_runEnd = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    int m_colourType = -1;
};
