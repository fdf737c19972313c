#pragma once

#include "formats/png/PngLinePacker.h"

#include <cstddef>
#include <vector>

/// The lines of a PNG's image data in the order the file stores them: the
/// image's rows, or for an interlaced file the rows of its seven passes
/// (Adam7), each pass a smaller image of every so many pixels. A line longer
/// than a piece is cut into pieces, so that nothing that goes through lines
/// one at a time holds more than a piece of an image however wide: the
/// pieces of all lines are one numbered sequence.
class PngScanlines
{
public:
    /// pieceBytes is the most bytes a piece holds (but a piece is at least 8 pixels).
    PngScanlines(const PngLinePacker& packer, int width, int height, bool interlaced, int pixelBytes,
                 std::size_t pieceBytes);

    std::size_t Count() const { return m_count; }
    /// The bytes of the piece, without a line's filter type byte.
    std::size_t Length(std::size_t piece) const;
    /// Whether the piece starts its line, which the filter's type byte comes before.
    bool StartsLine(std::size_t piece) const;
    /// Whether every line is a single piece.
    bool WholeLines() const { return m_wholeLines; }
    /// Whether the piece has one above it to filter against: its line is not the first of its pass.
    bool HasAbove(std::size_t piece) const;
    /// The piece of the line above at the same place.
    std::size_t Above(std::size_t piece) const;
    /// The piece's bytes: in scratch (ScratchLength() long) or where the image
    /// holds them. A piece that does not start its line has the bytes of the
    /// pixel to its left before it, for the filters to look back on.
    const unsigned char* Bytes(std::size_t piece, unsigned char* scratch) const;
    std::size_t ScratchLength() const { return m_scratch; }
    /// How far back the pixel to the left lies, for the filters.
    int PixelBytes() const { return m_pixelBytes; }

private:
    /// A pass: its first pixel and the steps between pixels, its size, its
    /// first piece's number and how its lines are cut.
    struct Pass
    {
        int x0, y0, dx, dy;
        int columns, rows;
        std::size_t firstPiece;
        std::size_t piecesPerLine;
        int piecePixels;
    };

    const Pass& PassOf(std::size_t piece) const;

    const PngLinePacker& m_packer;
    std::vector<Pass> m_passes;
    std::size_t m_count = 0;
    std::size_t m_scratch = 0;
    bool m_wholeLines = true;
    int m_pixelBytes;
};
