#pragma once

#include "formats/xpm/XpmColourTable.h"

#include <algorithm>
#include <cstddef>
#include <vector>

/// The lines that the codes of rows read as, a row at a time, handed over in
/// pieces of a bounded width: the lines of a whole row, kept for the row
/// after it too, would take eight bytes a pixel, several times a long row's
/// text. A code equal to the one before it, or to the one at its place in the
/// piece looked up last (the row above, in an image no wider than a piece),
/// costs no search: in drawn and in smooth images alike that is most of them.
class XpmRowLookup
{
public:
    /// The most codes a piece holds.
    static constexpr std::size_t PIECE_WIDTH = std::size_t(1) << 16;

    explicit XpmRowLookup(const XpmColourTable& table) : m_table(table) {}

    /// Looks up the row's count codes, each as its line or -1 when no line
    /// defines it, and hands them in order to visit(const int* lines, size_t
    /// count) a piece at a time; false as soon as visit returns false. The
    /// codes must stay in place until the next row is looked up.
    template <class Visit>
    bool Lines(const char* codes, std::size_t count, Visit visit)
    {
        for (std::size_t done = 0; done < count; done += PIECE_WIDTH)
        {
            const std::size_t width = std::min(PIECE_WIDTH, count - done);
            LookUpPiece(codes + done * m_table.PerPixel(), width);
            if (!visit(m_lines.data(), width))
                return false;
        }
        return true;
    }

private:
    void LookUpPiece(const char* codes, std::size_t count);

    const XpmColourTable& m_table;
    const char* m_above = nullptr;
    std::vector<int> m_lines;
    std::vector<int> m_linesAbove;
};
