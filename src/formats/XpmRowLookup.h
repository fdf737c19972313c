#pragma once

#include "formats/XpmColourTable.h"

#include <cstddef>
#include <vector>

/// The lines that the codes of rows read as, a row at a time. A code equal to
/// the one before it, or to the one above it in the row looked up last, costs
/// no search: in drawn and in smooth images alike that is most of them.
class XpmRowLookup
{
public:
    explicit XpmRowLookup(const XpmColourTable& table) : m_table(table) {}

    /// The line of each of count codes, -1 for a code that no line defines.
    /// The codes must stay in place until the next row is looked up.
    const std::vector<int>& Lines(const char* codes, size_t count);

private:
    const XpmColourTable& m_table;
    const char* m_above = nullptr;
    std::vector<int> m_lines;
    std::vector<int> m_linesAbove;
};
