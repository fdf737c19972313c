#pragma once

#include "formats/png/PngLinePacker.h"

#include <cstddef>
#include <vector>

/// The lines of a PNG's image data in the order the file stores them: the
/// image's rows, or for an interlaced file the rows of its seven passes
/// (Adam7), each pass a smaller image of every so many pixels.
class PngScanlines
{
public:
    PngScanlines(const PngLinePacker& packer, int width, int height, bool interlaced, int pixelBytes);

    std::size_t Count() const { return m_count; }
    /// The bytes of the line, without the filter's type byte.
    std::size_t Length(std::size_t line) const;
    /// Whether the line has one above it to filter against: not the first of its pass.
    bool HasAbove(std::size_t line) const;
    /// The line's bytes: in scratch (LongestLength() long) or where the image holds them.
    const unsigned char* Bytes(std::size_t line, unsigned char* scratch) const;
    std::size_t LongestLength() const { return m_longest; }
    /// How far back the pixel to the left lies, for the filters.
    int PixelBytes() const { return m_pixelBytes; }

private:
    /// A pass: its first pixel and the steps between pixels, its size, and its first line's number.
    struct Pass
    {
        int x0, y0, dx, dy;
        int columns, rows;
        std::size_t firstLine;
        std::size_t length;
    };

    const Pass& PassOf(std::size_t line) const;

    const PngLinePacker& m_packer;
    std::vector<Pass> m_passes;
    std::size_t m_count = 0;
    std::size_t m_longest = 0;
    int m_pixelBytes;
};
