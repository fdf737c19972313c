#pragma once

#include <cstddef>
#include <cstdlib>

/// PNG's filters, which turn each line of bytes into differences that deflate
/// compresses better: NONE, SUB (from the byte a pixel to the left), UP
/// (from the line above), AVERAGE, PAETH (from the nearest of left, above and
/// above left), and ADAPTIVE, the one of the five whose bytes, read as signed
/// numbers, sum to the least on that line.
namespace PngFilter
{

enum Type
{
    NONE,
    SUB,
    UP,
    AVERAGE,
    PAETH,
    ADAPTIVE
};

/// Paeth's prediction of a byte from the one to its left (a), above (b) and
/// above left (c): the one nearest a + b - c, ties going to a, then b. The
/// writer and the reader must agree on it to the tie.
inline unsigned char PaethPredictor(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    return static_cast<unsigned char>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

/// Writes the filter's type byte and then the line's length bytes filtered
/// into out (length + 1 bytes). above is the line above, or null for the
/// first line of the image or of an interlaced pass; pixelBytes is how far
/// back the pixel to the left lies (at least 1).
void Apply(Type type, const unsigned char* line, const unsigned char* above, std::size_t length, int pixelBytes,
           unsigned char* out);

/// Like Apply, for a piece of a line after its start, with a fixed filter
/// (not ADAPTIVE): no type byte, and the pixel to the left of the piece's
/// first lies before line and above (above null for none).
void Continue(Type type, const unsigned char* line, const unsigned char* above, std::size_t length, int pixelBytes,
              unsigned char* out);

} // namespace PngFilter
