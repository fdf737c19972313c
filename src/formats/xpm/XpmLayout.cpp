#include "formats/xpm/XpmLayout.h"

#include "formats/HeaderCheck.h"

#include <algorithm>
#include <cctype>

namespace {

using Span = XpmLayout::Span;

/// The C strings of the text one after another, outside comments.
class StringCursor
{
public:
    explicit StringCursor(const std::string& text) : m_text(text) {}

    /// The next string's characters, between its quotes; false when there is
    /// none, or it has no closing quote.
    bool Next(Span& string)
    {
        const size_t size = m_text.size();
        while (m_at < size)
        {
            if (m_text[m_at] == '/' && m_at + 1 < size && m_text[m_at + 1] == '*')
            {
                const size_t end = m_text.find("*/", m_at + 2);
                m_at = end == std::string::npos ? size : end + 2;
            }
            else if (m_text[m_at] == '"')
            {
                const size_t end = m_text.find('"', m_at + 1);
                if (end == std::string::npos)
                    break;
                string = {static_cast<std::uint32_t>(m_at + 1), static_cast<std::uint32_t>(end - m_at - 1)};
                m_at = end + 1;
                return true;
            }
            else
            {
                ++m_at;
            }
        }
        m_at = size;
        return false;
    }

private:
    const std::string& m_text;
    size_t m_at = 0;
};

// Numbers are read as a C++ stream reads them (blanks, a sign, digits), so
// that the values lines taken are the ones always taken; one too large for
// any image reads as too large rather than failing.
bool ReadNumber(const std::string& text, size_t& at, size_t end, long long& value, Span& digits)
{
    while (at < end && IsXpmBlank(text[at]))
        ++at;
    const bool negative = at < end && text[at] == '-';
    if (at < end && (text[at] == '+' || text[at] == '-'))
        ++at;
    const size_t first = at;
    constexpr long long LARGE = 1LL << 62;
    value = 0;
    for (; at < end && isdigit(static_cast<unsigned char>(text[at])); ++at)
        value = value > LARGE / 10 ? LARGE : std::min(LARGE, value * 10 + (text[at] - '0'));
    if (at == first)
        return false;
    value = negative ? -value : value;
    digits = {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(at - first)};
    return true;
}

/// The image's size, its number of colours and of characters per pixel, then
/// a hotspot when the line gives one.
bool ReadValues(const std::string& text, const Span& values, XpmLayout& layout)
{
    size_t at = values.at;
    const size_t end = values.at + values.size;
    long long number[4];
    for (int i = 0; i < 4; ++i)
    {
        if (!ReadNumber(text, at, end, number[i], layout.numbers[i]))
            return false;
    }
    const long long w = number[0], h = number[1], n = number[2], cpp = number[3];
    if (w < 1 || h < 1 || n < 1 || cpp < 1 || cpp > XpmLayout::MAX_PER_PIXEL || !HeaderCheck::SaneSize(w, h) ||
        n > HeaderCheck::MAX_PIXELS)
        return false;
    layout.width = static_cast<int>(w);
    layout.height = static_cast<int>(h);
    layout.colours = static_cast<int>(n);
    layout.perPixel = static_cast<int>(cpp);
    long long x = 0, y = 0;
    Span xDigits, yDigits;
    if (ReadNumber(text, at, end, x, xDigits) && ReadNumber(text, at, end, y, yDigits) && x >= 0 && y >= 0 &&
        x <= INT32_MAX && y <= INT32_MAX)
    {
        const std::uint32_t from = layout.numbers[3].at + layout.numbers[3].size;
        layout.hotspot = {from, yDigits.at + yDigits.size - from};
        layout.hotspotX = static_cast<int>(x);
        layout.hotspotY = static_cast<int>(y);
    }
    return true;
}

bool IsNameCharacter(char c)
{
    return isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// The name before the last "[" of the declaration, outside comments.
Span ArrayName(const std::string& text, size_t end)
{
    size_t bracket = std::string::npos;
    for (size_t i = 0; i < end; ++i)
    {
        if (text[i] == '/' && i + 1 < end && text[i + 1] == '*')
        {
            const size_t close = text.find("*/", i + 2);
            if (close == std::string::npos)
                break;
            i = close + 1;
        }
        else if (text[i] == '[')
            bracket = i;
    }
    if (bracket == std::string::npos)
        return Span();
    size_t nameEnd = bracket;
    while (nameEnd > 0 && IsXpmBlank(text[nameEnd - 1]))
        --nameEnd;
    size_t nameStart = nameEnd;
    while (nameStart > 0 && IsNameCharacter(text[nameStart - 1]))
        --nameStart;
    if (nameStart == nameEnd || isdigit(static_cast<unsigned char>(text[nameStart])))
        return Span();
    return {static_cast<std::uint32_t>(nameStart), static_cast<std::uint32_t>(nameEnd - nameStart)};
}

/// The starts of the next count strings, each of at least minimum characters.
/// Nothing is reserved for the count, which the strings have yet to bear out.
bool ReadStrings(StringCursor& strings, size_t count, size_t minimum, std::vector<std::uint32_t>& starts)
{
    Span string;
    for (size_t i = 0; i < count; ++i)
    {
        if (!strings.Next(string) || string.size < minimum)
            return false;
        starts.push_back(string.at);
    }
    return true;
}

} // namespace

bool IsXpmBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool ScanXpm(const std::string& text, XpmLayout& layout)
{
    layout = XpmLayout();
    if (text.size() > UINT32_MAX)
        return false;
    StringCursor strings(text);
    Span values;
    if (!strings.Next(values) || !ReadValues(text, values, layout))
        return false;
    layout.arrayName = ArrayName(text, values.at - 1);
    return ReadStrings(strings, static_cast<size_t>(layout.colours), static_cast<size_t>(layout.perPixel),
                       layout.colourLines) &&
           ReadStrings(strings, static_cast<size_t>(layout.height),
                       static_cast<size_t>(layout.width) * static_cast<size_t>(layout.perPixel), layout.rows);
}
