#include "formats/png/PngScanlines.h"

#include <algorithm>

namespace {

/// Adam7's passes: first column and row, then the steps across and down.
const int ADAM7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
const int WHOLE[1][4] = {{0, 0, 1, 1}};

/// How many of size positions a pass starting at first with that step takes.
int Taken(int size, int first, int step)
{
    return size > first ? (size - first + step - 1) / step : 0;
}

} // namespace

PngScanlines::PngScanlines(const PngLinePacker& packer, int width, int height, bool interlaced, int pixelBytes)
    : m_packer(packer), m_pixelBytes(pixelBytes)
{
    const int(*passes)[4] = interlaced ? ADAM7 : WHOLE;
    const int count = interlaced ? 7 : 1;
    for (int p = 0; p < count; ++p)
    {
        const int* pass = passes[p];
        Pass made{pass[0], pass[1], pass[2], pass[3], Taken(width, pass[0], pass[2]), Taken(height, pass[1], pass[3]),
                  m_count, 0};
        // A pass without pixels has no lines, not even empty ones.
        if (made.columns == 0 || made.rows == 0)
            continue;
        made.length = packer.Bytes(made.columns);
        m_passes.push_back(made);
        m_count += static_cast<std::size_t>(made.rows);
        m_longest = std::max(m_longest, made.length);
    }
}

std::size_t PngScanlines::Length(std::size_t line) const
{
    return PassOf(line).length;
}

bool PngScanlines::HasAbove(std::size_t line) const
{
    return line != PassOf(line).firstLine;
}

const unsigned char* PngScanlines::Bytes(std::size_t line, unsigned char* scratch) const
{
    const Pass& pass = PassOf(line);
    const int y = pass.y0 + static_cast<int>(line - pass.firstLine) * pass.dy;
    return m_packer.Pack(y, pass.x0, pass.dx, pass.columns, scratch);
}

const PngScanlines::Pass& PngScanlines::PassOf(std::size_t line) const
{
    auto after = std::upper_bound(m_passes.begin(), m_passes.end(), line,
                                  [](std::size_t l, const Pass& pass) { return l < pass.firstLine; });
    return *(after - 1);
}
