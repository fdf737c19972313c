#include "formats/xpm/XpmUpdate.h"

#include "formats/ImagePixels.h"
#include "formats/xpm/XpmColourTable.h"
#include "formats/xpm/XpmPixels.h"
#include "formats/xpm/XpmRowLookup.h"
#include "formats/xpm/XpmWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

/// A colour as 0xRRGGBB, or NONE for transparent.
using ColourKey = std::uint32_t;
constexpr ColourKey NONE = 0x1000000;

ColourKey KeyOf(const unsigned char* rgb)
{
    return ImagePixels::PackedRgb(rgb);
}

// The pixels are those the XPM holds, so that a change of alpha that changes
// what is written changes the print.
std::uint64_t RowPrint(const XpmPixels& pixels, size_t first, int width)
{
    std::uint64_t print = 0;
    for (size_t i = first; i < first + static_cast<size_t>(width); ++i)
        print = XpmPrintStep(print, KeyOf(pixels[i]));
    return print;
}

/// Text put in place of some of the old: inserted, then, when row is an
/// image row, that row's new characters.
struct Edit
{
    size_t at;
    size_t removed;
    std::string inserted;
    int row = -1;
};

/// Appends the new characters of an image row, rowSize of them, to a text.
struct RowWriter
{
    size_t rowSize;
    std::function<void(int row, std::string& out)> append;
};

/// The text with the edits made; empty when two edits overlap. Rows are made
/// as the text is put together: held apart first, a long row would take as
/// much memory again.
std::string Apply(const std::string& text, std::vector<Edit>& edits, const RowWriter& rows)
{
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    size_t size = text.size();
    size_t from = 0;
    for (const Edit& edit : edits)
    {
        if (edit.at < from || edit.at + edit.removed > text.size())
            return std::string();
        size = size - edit.removed + edit.inserted.size() + (edit.row >= 0 ? rows.rowSize : 0);
        from = edit.at + edit.removed;
    }
    std::string out;
    out.reserve(size);
    from = 0;
    for (const Edit& edit : edits)
    {
        out.append(text, from, edit.at - from);
        out += edit.inserted;
        if (edit.row >= 0)
            rows.append(edit.row, out);
        from = edit.at + edit.removed;
    }
    out.append(text, from, std::string::npos);
    return out;
}

bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

/// What follows a string on its line, when only a comma, blanks and comments do.
struct LineRest
{
    /// Just past the line's break; npos when anything else follows the string.
    size_t end = std::string::npos;
    bool comma = false;
};

LineRest RestOfLine(const std::string& text, size_t close)
{
    LineRest rest;
    for (size_t at = close + 1; at < text.size();)
    {
        if (text[at] == '\n')
        {
            rest.end = at + 1;
            return rest;
        }
        if (text[at] == ',' && !rest.comma)
        {
            rest.comma = true;
            ++at;
        }
        else if (IsSpaceOrTab(text[at]) || text[at] == '\r')
        {
            ++at;
        }
        else if (text.compare(at, 2, "/*") == 0)
        {
            const size_t end = text.find("*/", at + 2);
            if (end == std::string::npos || text.find('\n', at) < end)
                return LineRest();
            at = end + 2;
        }
        else
        {
            return LineRest();
        }
    }
    return LineRest();
}

/// The line break nearest a string: the one after it, else the one before it.
std::string LineBreakNear(const std::string& text, size_t open, size_t close)
{
    size_t newline = text.find('\n', close);
    if (newline == std::string::npos)
        newline = text.rfind('\n', open);
    if (newline == std::string::npos)
        return std::string();
    return newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

/// The blanks before a string's opening quote on its line, when only blanks stand there.
std::string IndentOf(const std::string& text, size_t open)
{
    const size_t newline = open == 0 ? std::string::npos : text.rfind('\n', open - 1);
    const size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
    const std::string before = text.substr(lineStart, open - lineStart);
    return std::all_of(before.begin(), before.end(), IsSpaceOrTab) ? before : std::string();
}

/// New strings after the string whose characters start at start, each on a
/// line of its own laid out as that string's line: after its line when
/// nothing else stands on it, ending as it ends, else right after its closing
/// quote. Strings that C must keep apart get a comma between them.
Edit AppendStrings(const std::string& text, size_t start, const std::vector<std::string>& strings, bool needComma)
{
    const size_t close = text.find('"', start);
    const std::string indent = IndentOf(text, start - 1);
    const std::string lineBreak = LineBreakNear(text, start - 1, close);
    const LineRest rest = RestOfLine(text, close);
    const bool ownLines = rest.end != std::string::npos && (rest.comma || !needComma);
    Edit edit{ownLines ? rest.end : close + 1, 0, std::string()};
    for (const std::string& string : strings)
    {
        if (ownLines)
            edit.inserted += indent + "\"" + string + "\"" + (rest.comma ? "," : "") + lineBreak;
        else
            edit.inserted += "," + lineBreak + indent + "\"" + string + "\"";
    }
    return edit;
}

/// A colour line for code laid out as the given one: the same blanks after
/// the code and after the key.
std::string ColourLineLike(std::string_view line, size_t perPixel, const std::string& code, ColourKey colour)
{
    const std::string_view definition = line.substr(perPixel);
    const size_t key = std::min(definition.find_first_not_of(" \t"), definition.size());
    const size_t keyEnd = std::min(definition.find_first_of(" \t", key), definition.size());
    const size_t value = std::min(definition.find_first_not_of(" \t", keyEnd), definition.size());
    const std::string beforeKey(key == 0 ? std::string_view(" ") : definition.substr(0, key));
    const std::string beforeValue(value == keyEnd ? std::string_view(" ") : definition.substr(keyEnd, value - keyEnd));
    return code + beforeKey + "c" + beforeValue + XpmColourValue(colour, colour == NONE);
}

/// The work of one update: which rows changed, the code of each colour
/// painted, and the edits that follow.
class Update
{
public:
    Update(const wxImage& image, const XpmRecord& source)
        : m_image(image), m_pixels(image), m_text(source.text), m_prints(source.rowPrints)
    {
    }

    bool Run(const std::string& arrayName, std::string& updated)
    {
        updated.clear();
        if (!m_image.IsOk() || m_image.GetWidth() < 1 || m_image.GetHeight() < 1 || !ScanXpm(m_text, m_layout) ||
            !m_table.Read(m_text, m_layout))
            return false;
        m_perPixel = static_cast<size_t>(m_layout.perPixel);
        FindChanges();
        if (!ChooseCodes())
            return false;
        std::vector<Edit> edits;
        EditDeclaration(arrayName, edits);
        EditValues(edits);
        EditColourLines(edits);
        EditRows(edits);
        if (edits.empty())
            return true;
        const RowWriter rows{static_cast<size_t>(m_image.GetWidth()) * (m_perPixel + static_cast<size_t>(m_longer)),
                             [this](int y, std::string& out) { AppendRow(y, out); }};
        updated = Apply(m_text, edits, rows);
        return !updated.empty();
    }

private:
    ColourKey PixelKey(const unsigned char* pixel) const
    {
        return ImagePixels::IsTransparentColour(pixel) ? NONE : KeyOf(pixel);
    }

    ColourKey LineKey(int line) const
    {
        return m_table[line].transparent ? NONE : KeyOf(m_table[line].rgb);
    }

    /// The place of row y's first pixel among the image's.
    size_t RowStart(int y) const { return static_cast<size_t>(y) * static_cast<size_t>(m_image.GetWidth()); }

    /// How many pixels of row y have a code in the text: those within the text's size.
    int KeptWidth(int y) const
    {
        return y < m_layout.height ? std::min(m_image.GetWidth(), m_layout.width) : 0;
    }

    /// Hands visit, in order, the line that each code of row y within the
    /// text's width reads as.
    template <class Visit>
    void ForEachOldLine(int y, Visit visit)
    {
        m_lookup.Lines(m_text.data() + m_layout.rows[static_cast<size_t>(y)], static_cast<size_t>(KeptWidth(y)),
                       [&visit](const int* lines, size_t count) {
                           for (size_t x = 0; x < count; ++x)
                               visit(lines[x]);
                           return true;
                       });
    }

    bool SameColour(int line, const unsigned char* pixel) const
    {
        return line >= 0 && std::memcmp(m_table[line].rgb, pixel, 3) == 0;
    }

    void Paint(const unsigned char* pixel)
    {
        const ColourKey key = PixelKey(pixel);
        if (key != m_lastPainted && m_codes.emplace(key, std::string()).second)
            m_painted.push_back(key);
        m_lastPainted = key;
    }

    void FindChanges()
    {
        const int width = m_image.GetWidth();
        m_changed.assign(static_cast<size_t>(m_image.GetHeight()), width != m_layout.width);
        const bool printed = width == m_layout.width && m_prints.size() == static_cast<size_t>(m_layout.height);
        for (int y = 0; y < m_image.GetHeight(); ++y)
        {
            const size_t first = RowStart(y);
            if (printed && y < m_layout.height && RowPrint(m_pixels, first, width) == m_prints[static_cast<size_t>(y)])
                continue;
            size_t i = first;
            if (y < m_layout.height)
            {
                ForEachOldLine(y, [&](int line) {
                    const unsigned char* pixel = m_pixels[i++];
                    if (!SameColour(line, pixel))
                    {
                        m_changed[static_cast<size_t>(y)] = true;
                        Paint(pixel);
                    }
                });
            }
            for (; i < first + static_cast<size_t>(width); ++i)
            {
                m_changed[static_cast<size_t>(y)] = true;
                Paint(m_pixels[i]);
            }
        }
    }

    /// Each painted colour's code: the first line of that colour whose code
    /// is its own, else a new line's. False when no code length could hold them.
    bool ChooseCodes()
    {
        size_t unresolved = m_painted.size();
        for (int line = 0; line < m_layout.colours && unresolved > 0; ++line)
        {
            const auto found = m_codes.find(LineKey(line));
            if (!m_table.IsRepeated(line) && found != m_codes.end() && found->second.empty())
            {
                found->second.assign(m_text, m_layout.colourLines[static_cast<size_t>(line)], m_perPixel);
                --unresolved;
            }
        }
        for (const ColourKey key : m_painted)
        {
            if (m_codes[key].empty())
                m_added.push_back(key);
        }
        std::vector<std::string> fresh;
        while (!FreeCodes(m_added.size(), fresh))
        {
            if (m_perPixel + ++m_longer > XpmLayout::MAX_PER_PIXEL)
                return false;
        }
        m_suffix = XpmCode(0, m_longer);
        for (auto& code : m_codes)
            code.second += m_suffix;
        for (size_t i = 0; i < m_added.size(); ++i)
            m_codes[m_added[i]] = fresh[i];
        return true;
    }

    /// count codes of the new length that no line has; false when there are not so many.
    bool FreeCodes(size_t count, std::vector<std::string>& codes) const
    {
        codes.clear();
        const int length = static_cast<int>(m_perPixel) + m_longer;
        const std::string suffix = XpmCode(0, m_longer);
        const size_t available = XpmCodeCount(length);
        for (size_t i = 0; i < available && codes.size() < count; ++i)
        {
            std::string code = XpmCode(i, length);
            if (m_table.Find(code.data()) < 0 || code.compare(m_perPixel, std::string::npos, suffix) != 0)
                codes.push_back(std::move(code));
        }
        return codes.size() == count;
    }

    void EditDeclaration(const std::string& arrayName, std::vector<Edit>& edits) const
    {
        if (!arrayName.empty() && m_layout.arrayName.size > 0)
            edits.push_back({m_layout.arrayName.at, m_layout.arrayName.size, XpmCName(arrayName)});
    }

    void EditValues(std::vector<Edit>& edits) const
    {
        const int now[4] = {m_image.GetWidth(), m_image.GetHeight(), m_layout.colours + static_cast<int>(m_added.size()),
                            m_layout.perPixel + m_longer};
        const int before[4] = {m_layout.width, m_layout.height, m_layout.colours, m_layout.perPixel};
        for (int i = 0; i < 4; ++i)
        {
            if (now[i] != before[i])
                edits.push_back({m_layout.numbers[i].at, m_layout.numbers[i].size, std::to_string(now[i])});
        }
        const bool resized = now[0] != before[0] || now[1] != before[1];
        if (resized && m_layout.hotspot.size > 0 && (m_layout.hotspotX >= now[0] || m_layout.hotspotY >= now[1]))
            edits.push_back({m_layout.hotspot.at, m_layout.hotspot.size, std::string()});
    }

    void EditColourLines(std::vector<Edit>& edits) const
    {
        if (m_longer > 0)
        {
            for (const std::uint32_t line : m_layout.colourLines)
                edits.push_back({line + m_perPixel, 0, m_suffix});
        }
        if (m_added.empty())
            return;
        const size_t last = m_layout.colourLines.back();
        const std::string_view lastLine = std::string_view(m_text).substr(last, m_text.find('"', last) - last);
        std::vector<std::string> lines;
        for (const ColourKey key : m_added)
            lines.push_back(ColourLineLike(lastLine, m_perPixel, m_codes.at(key), key));
        // A last colour line without the comma C needs is followed by lines without
        // one too: readers of XPM take them, and the line stays as it was.
        edits.push_back(AppendStrings(m_text, last, lines, false));
    }

    const std::string& CodeFor(const unsigned char* pixel)
    {
        const ColourKey key = PixelKey(pixel);
        if (key != m_lastKey)
            m_lastKeyCode = &m_codes.at(key);
        m_lastKey = key;
        return *m_lastKeyCode;
    }

    /// Appends row y's new characters to row.
    void AppendRow(int y, std::string& row)
    {
        const size_t first = RowStart(y);
        size_t i = first;
        if (y < m_layout.height)
        {
            const char* code = m_text.data() + m_layout.rows[static_cast<size_t>(y)];
            ForEachOldLine(y, [&](int line) {
                const unsigned char* pixel = m_pixels[i++];
                if (SameColour(line, pixel))
                    row.append(code, m_perPixel).append(m_suffix);
                else
                    row += CodeFor(pixel);
                code += m_perPixel;
            });
        }
        for (; i < first + static_cast<size_t>(m_image.GetWidth()); ++i)
            row += CodeFor(m_pixels[i]);
    }

    size_t CloseOfRow(int y) const
    {
        return m_text.find('"', m_layout.rows[static_cast<size_t>(y)] + static_cast<size_t>(m_layout.width) * m_perPixel);
    }

    void EditRows(std::vector<Edit>& edits)
    {
        const int height = m_image.GetHeight();
        const size_t rowSize = static_cast<size_t>(m_layout.width) * m_perPixel;
        for (int y = 0; y < std::min(height, m_layout.height); ++y)
        {
            if (m_changed[static_cast<size_t>(y)] || m_longer > 0)
                edits.push_back({m_layout.rows[static_cast<size_t>(y)], rowSize, std::string(), y});
        }
        if (height < m_layout.height)
        {
            const size_t from = CloseOfRow(height - 1) + 1;
            edits.push_back({from, CloseOfRow(m_layout.height - 1) + 1 - from, std::string()});
        }
        else if (height > m_layout.height)
        {
            std::vector<std::string> rows(static_cast<size_t>(height - m_layout.height));
            for (int y = m_layout.height; y < height; ++y)
                AppendRow(y, rows[static_cast<size_t>(y - m_layout.height)]);
            edits.push_back(AppendStrings(m_text, m_layout.rows.back(), rows, true));
        }
    }

    const wxImage& m_image;
    const XpmPixels m_pixels;
    const std::string& m_text;
    const std::vector<std::uint64_t>& m_prints;
    XpmLayout m_layout;
    size_t m_perPixel = 0;
    XpmColourTable m_table;
    XpmRowLookup m_lookup{m_table};
    /// Rows of the image that hold a changed pixel.
    std::vector<bool> m_changed;
    /// The code of each colour that a changed pixel has, and those colours in order of first use.
    std::unordered_map<ColourKey, std::string> m_codes;
    std::vector<ColourKey> m_painted;
    ColourKey m_lastPainted = ~0u;
    ColourKey m_lastKey = ~0u;
    const std::string* m_lastKeyCode = nullptr;
    /// The painted colours that no line gives, in that order.
    std::vector<ColourKey> m_added;
    /// How many characters every code gains, and what.
    int m_longer = 0;
    std::string m_suffix;
};

} // namespace

bool UpdateXpm(const wxImage& image, const XpmRecord& source, const std::string& arrayName, std::string& updated)
{
    return Update(image, source).Run(arrayName, updated);
}

std::vector<std::uint64_t> XpmRowPrints(const wxImage& image)
{
    const XpmPixels pixels(image);
    std::vector<std::uint64_t> prints(static_cast<size_t>(image.GetHeight()));
    for (size_t y = 0; y < prints.size(); ++y)
        prints[y] = RowPrint(pixels, y * static_cast<size_t>(image.GetWidth()), image.GetWidth());
    return prints;
}
