/*
 * Numbers the pieces of a PNG's image data in one sequence and turns a number back into the pixels
 * it covers. The constructor plans once: for each pass that has pixels it fixes how lines are cut
 * and which number the pass starts at. The lookups then find the pass of a number and take the
 * line and the place in it from the quotient and remainder by piecesPerLine. The packer is held by
 * reference and must outlive this object.
 */
#include "formats/png/PngScanlines.h"

#include <algorithm>

namespace {

/// Adam7's passes: first column and row, then the steps across and down.
const int ADAM7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
const int WHOLE[1][4] = {{0, 0, 1, 1}};

/// Pieces are cut at multiples of 8 pixels, which start a byte at any depth,
/// and carry the 8 pixels before them as the pixel to the left.
constexpr int GROUP = 8;

/// How many of size positions a pass starting at first with that step takes.
int Taken(int size, int first, int step)
{
    // Rounds up, since a step cut short by the edge still takes its first pixel: 10 columns from 4
    // by 8 give (10 - 4 + 7) / 8 = 1, while 4 columns give none.
    return size > first ? (size - first + step - 1) / step : 0;
}

} // namespace

PngScanlines::PngScanlines(const PngLinePacker& packer, int width, int height, bool interlaced, int pixelBytes,
                           std::size_t pieceBytes)
    : m_packer(packer), m_pixelBytes(pixelBytes)
{
    const int(*passes)[4] = interlaced ? ADAM7 : WHOLE;
    const int count = interlaced ? 7 : 1;
    const std::size_t groupBytes = packer.Bytes(GROUP);
    const int piecePixels = static_cast<int>(GROUP * std::max<std::size_t>(1, pieceBytes / groupBytes));
    for (int p = 0; p < count; ++p)
    {
        const int* pass = passes[p];
        Pass made{pass[0], pass[1], pass[2], pass[3], Taken(width, pass[0], pass[2]), Taken(height, pass[1], pass[3]),
                  m_count, 1, 0};
        // A pass without pixels has no lines, not even empty ones.
        if (made.columns == 0 || made.rows == 0)
            continue;
        made.piecePixels = std::min(made.columns, piecePixels);
        made.piecesPerLine = static_cast<std::size_t>((made.columns + made.piecePixels - 1) / made.piecePixels);
        m_passes.push_back(made);
        m_count += static_cast<std::size_t>(made.rows) * made.piecesPerLine;
        m_wholeLines = m_wholeLines && made.piecesPerLine == 1;
        m_scratch = std::max(m_scratch, packer.Bytes(made.piecePixels + (made.piecesPerLine > 1 ? GROUP : 0)));
    }
}

std::size_t PngScanlines::Length(std::size_t piece) const
{
    const Pass& pass = PassOf(piece);
    const std::size_t k = (piece - pass.firstPiece) % pass.piecesPerLine;
    const int first = static_cast<int>(k) * pass.piecePixels;
    return m_packer.Bytes(std::min(pass.columns, first + pass.piecePixels)) - m_packer.Bytes(first);
}

bool PngScanlines::StartsLine(std::size_t piece) const
{
    const Pass& pass = PassOf(piece);
    return (piece - pass.firstPiece) % pass.piecesPerLine == 0;
}

bool PngScanlines::HasAbove(std::size_t piece) const
{
    const Pass& pass = PassOf(piece);
    return piece - pass.firstPiece >= pass.piecesPerLine;
}

std::size_t PngScanlines::Above(std::size_t piece) const
{
    // Only for a piece with HasAbove: for others the result falls in an earlier pass or wraps
    // below zero.
    return piece - PassOf(piece).piecesPerLine;
}

const unsigned char* PngScanlines::Bytes(std::size_t piece, unsigned char* scratch) const
{
    const Pass& pass = PassOf(piece);
    const std::size_t line = (piece - pass.firstPiece) / pass.piecesPerLine;
    const int first = static_cast<int>((piece - pass.firstPiece) % pass.piecesPerLine) * pass.piecePixels;
    // Packing starts 8 pixels early and the result points past them: with 8 pixels a piece and 20
    // columns, a line's third piece packs pixels 8 to 19 and points at pixel 16.
    const int from = first > 0 ? first - GROUP : 0;
    const int end = std::min(pass.columns, first + pass.piecePixels);
    const int y = pass.y0 + static_cast<int>(line) * pass.dy;
    return m_packer.Pack(y, pass.x0 + from * pass.dx, pass.dx, end - from, scratch) + m_packer.Bytes(first - from);
}

const PngScanlines::Pass& PngScanlines::PassOf(std::size_t piece) const
{
    // The bound is the first pass that starts after the piece, so the one before it holds the
    // piece. There is one before it for any piece below Count, as the first kept pass starts at 0.
    auto after = std::upper_bound(m_passes.begin(), m_passes.end(), piece,
                                  [](std::size_t l, const Pass& pass) { return l < pass.firstPiece; });
    return *(after - 1);
}
