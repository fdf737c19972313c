/*
 * Turns a piece of a row's codes into colour line numbers, searching the table only for a code
 * that differs from both its left neighbour and the code at its place in the piece before.
 */
#include "formats/xpm/XpmRowLookup.h"

#include <cstring>
#include <utility>

namespace {

/// The piece's lines, with codes compared by same: a comparison of a fixed
/// length, made for every pixel, is then a single instruction.
template <class Same>
void LookUp(const XpmColourTable& table, const char* codes, size_t count, const char* above, const std::vector<int>& linesAbove,
            std::vector<int>& lines, Same same)
{
    const size_t perPixel = table.PerPixel();
    const size_t aboveCount = linesAbove.size();
    const char* code = codes;
    for (size_t x = 0; x < count; ++x, code += perPixel)
    {
        // The bound matters when the piece before was narrower: after a row of 70000 codes, cut
        // into 65536 and 4464, only the first 4464 places have one above.
        if (x > 0 && same(code, code - perPixel))
            lines[x] = lines[x - 1];
        else if (x < aboveCount && same(code, above + x * perPixel))
            lines[x] = linesAbove[x];
        else
            lines[x] = table.Find(code);
    }
}

template <size_t LENGTH>
struct SameOfLength
{
    bool operator()(const char* a, const char* b) const { return std::memcmp(a, b, LENGTH) == 0; }
};

} // namespace

void XpmRowLookup::LookUpPiece(const char* codes, size_t count)
{
    // On the first call the lines above are thus empty, so the null m_above is never read.
    std::swap(m_lines, m_linesAbove);
    m_lines.resize(count);
    const auto lookUp = [&](auto same) { LookUp(m_table, codes, count, m_above, m_linesAbove, m_lines, same); };
    const size_t perPixel = m_table.PerPixel();
    switch (perPixel)
    {
    case 1:
        lookUp(SameOfLength<1>());
        break;
    case 2:
        lookUp(SameOfLength<2>());
        break;
    case 3:
        lookUp(SameOfLength<3>());
        break;
    case 4:
        lookUp(SameOfLength<4>());
        break;
    default:
        lookUp([perPixel](const char* a, const char* b) { return std::memcmp(a, b, perPixel) == 0; });
    }
    // Moved only after the lookup, which still compares with the piece before.
    m_above = codes;
}
