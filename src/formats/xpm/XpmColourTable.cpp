/*
 * Reads an XPM's colour lines into colours and builds the table that maps a pixel's code to its
 * line. Read first has ChooseDirect settle between a direct and a hashed table, then for each line
 * parses the colour and enters the code through Index. Index and Find share SlotOf, so a code is
 * looked for just where it was entered. The table keeps pointers into both the text and the
 * layout's colourLines, so neither may change or go away while codes are looked up.
 */
#include "formats/xpm/XpmColourTable.h"

#include "formats/ImageFormats.h"
#include "formats/ImagePixels.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

struct NamedColour
{
    // Names must be in ascending order, lower case and without spaces: ParseX11Colour does a
    // binary search with a name brought into that form.
    const char* name;
    unsigned char r, g, b;
};

const NamedColour X11_COLOURS[] = {
#include "formats/xpm/X11Colours.inc"
};

/// The keys of a colour line in the order their colours are taken.
constexpr const char* KEYS[] = {"c", "g", "g4", "m", "s"};
constexpr int KEY_COUNT = 5;

// The result is also the key's rank, as VisualValue goes through its values in this order. Keys
// match in lower case only.
int KeyOf(std::string_view word)
{
    for (int key = 0; key < KEY_COUNT; ++key)
    {
        if (word == KEYS[key])
            return key;
    }
    return -1;
}

/// The value of the first key that has one. A value may be several words; a
/// key word with no value yet before it is a word of that value, and a key
/// given again starts its value afresh.
std::string_view VisualValue(std::string_view definition)
{
    // For "s c c light blue m white" the first c is the value of s, the second starts a new key,
    // and the result is "light blue", since c ranks before m and s. Words before the first key are
    // dropped.
    std::string_view values[KEY_COUNT];
    int key = -1;
    size_t at = 0;
    while (at < definition.size())
    {
        if (IsXpmBlank(definition[at]))
        {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < definition.size() && !IsXpmBlank(definition[end]))
            ++end;
        const std::string_view word = definition.substr(at, end - at);
        const int wordKey = KeyOf(word);
        if (wordKey >= 0 && (key < 0 || !values[key].empty()))
        {
            key = wordKey;
            values[key] = std::string_view();
        }
        else if (key >= 0)
        {
            // The value runs from its first word to its last, blanks between included.
            const char* first = values[key].empty() ? word.data() : values[key].data();
            values[key] = std::string_view(first, static_cast<size_t>(word.data() + word.size() - first));
        }
        at = end;
    }
    for (const std::string_view value : values)
    {
        if (!value.empty())
            return value;
    }
    return std::string_view();
}

// Only a is lowered, so b must be lower case already.
bool EqualsNoCase(std::string_view a, const char* b)
{
    return a.size() == strlen(b) &&
           std::equal(a.begin(), a.end(), b, [](char x, char y) { return tolower(static_cast<unsigned char>(x)) == y; });
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// X11 reads fewer than 16 bits a component as its most significant bits.
bool ParseHexColour(std::string_view digits, unsigned char rgb[3])
{
    const size_t width = digits.size() / 3;
    if (digits.size() % 3 != 0 || width < 1 || width > 4)
        return false;
    for (int component = 0; component < 3; ++component)
    {
        unsigned value = 0;
        for (size_t i = 0; i < width; ++i)
        {
            const int d = HexDigit(digits[component * width + i]);
            if (d < 0)
                return false;
            value = value << 4 | static_cast<unsigned>(d);
        }
        // Shifts the digits to the top of 16 bits, of which the upper 8 are kept: "F" becomes F000
        // and gives F0, not FF, and "ABC" becomes ABC0 and gives AB.
        value <<= 4 * (4 - width);
        rgb[component] = static_cast<unsigned char>(value >> 8);
    }
    return true;
}

bool ColourOfLine(std::string_view definition, XpmColourTable::Colour& colour)
{
    const std::string_view value = VisualValue(definition);
    colour.transparent = EqualsNoCase(value, "none");
    if (colour.transparent)
    {
        ImagePixels::MakeTransparent(colour.rgb);
        return true;
    }
    return ParseX11Colour(value, colour.rgb);
}

} // namespace

bool XpmColourTable::Read(const std::string& text, const XpmLayout& layout)
{
    const size_t count = layout.colourLines.size();
    m_text = text.data();
    m_codes = layout.colourLines.data();
    m_perPixel = static_cast<size_t>(layout.perPixel);
    m_colours.assign(count, Colour());
    m_repeated.assign(count, false);
    m_anyTransparent = false;
    // Needs m_text and m_perPixel, and must come before any Index, since it sizes and clears the
    // slots.
    ChooseDirect(layout);
    m_heads.assign(IsDirect() ? 0 : count, 0);
    for (size_t line = 0; line < count; ++line)
    {
        const size_t start = layout.colourLines[line] + m_perPixel;
        // The definition runs from behind the code to the closing quote, or to the end of the text
        // when there is none.
        const std::string_view definition = std::string_view(text).substr(start, text.find('"', start) - start);
        // A failed Read leaves the table partly filled, with later lines not entered.
        if (!ColourOfLine(definition, m_colours[line]))
            return false;
        m_anyTransparent = m_anyTransparent || m_colours[line].transparent;
        if (!IsDirect())
            m_heads[line] = Head(text.data() + layout.colourLines[line]);
        Index(static_cast<int>(line));
    }
    return true;
}

int XpmColourTable::Find(const char* code) const
{
    // Slots hold the line plus 1, so an empty one comes out as -1.
    return static_cast<int>(m_slots[SlotOf(code)]) - 1;
}

// Codes of one or two characters always have places of their own (at most
// 257² of them); longer ones when the characters they use are few enough
// that the places cost no more than the image's pixels, else they are hashed
// into half as many places again as there are lines.
void XpmColourTable::ChooseDirect(const XpmLayout& layout)
{
    const size_t pixels = static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height);
    const size_t most = std::min(MAX_DIRECT_SLOTS, std::max(SMALL_DIRECT_SLOTS, pixels));
    std::fill(std::begin(m_digits), std::end(m_digits), 0);
    for (const std::uint32_t code : layout.colourLines)
    {
        for (size_t i = 0; i < m_perPixel; ++i)
            m_digits[static_cast<unsigned char>(m_text[code + i])] = 1;
    }
    // Counting from 1 leaves digit 0 to characters no code uses. If the codes use a, b and c,
    // their digits are 1, 2 and 3 and the base is 4, so "ba" has place 2 * 4 + 1 = 9 of 16. With
    // all 256 characters in use the last digit is 256, too large for a byte.
    m_radix = 1;
    for (std::uint16_t& digit : m_digits)
        digit = digit != 0 ? static_cast<std::uint16_t>(m_radix++) : 0;
    size_t slots = 1;
    // Stopping as soon as the limit is passed keeps the product from overflowing for long codes.
    for (size_t i = 0; i < m_perPixel && slots <= most; ++i)
        slots *= m_radix;
    if (slots > most)
    {
        m_radix = 0;
        // There are more places than lines, 1501 for 1000, so a search in SlotOf always meets an
        // empty one and ends.
        slots = layout.colourLines.size() + layout.colourLines.size() / 2 + 1;
    }
    m_slots.assign(slots, 0);
}

void XpmColourTable::Index(int line)
{
    std::uint32_t& slot = m_slots[SlotOf(m_text + m_codes[line])];
    if (slot != 0)
    {
        m_repeated[slot - 1] = true;
        m_repeated[static_cast<size_t>(line)] = true;
    }
    slot = static_cast<std::uint32_t>(line) + 1;
}

size_t XpmColourTable::SlotOf(const char* code) const
{
    if (IsDirect())
        return DirectSlot(code, m_perPixel);
    const std::uint32_t head = Head(code);
    std::uint64_t hash = head * 0x9E3779B97F4A7C15u;
    for (size_t i = HEAD_SIZE; i < m_perPixel; ++i)
        hash = (hash ^ static_cast<unsigned char>(code[i])) * 0x9E3779B97F4A7C15u;
    // The hash's top bits, scaled to the number of places.
    size_t slot = static_cast<size_t>((hash >> 32) * m_slots.size() >> 32);
    // Steps on from the hashed place, wrapping at the end, to the code's own slot or the first
    // empty one. Index fills that empty slot; Find reads it as no line.
    for (; m_slots[slot] != 0; slot = slot + 1 == m_slots.size() ? 0 : slot + 1)
    {
        const size_t line = m_slots[slot] - 1;
        // Up to four characters the head is the whole code, and the text need not be touched.
        if (m_heads[line] == head &&
            (m_perPixel <= HEAD_SIZE ||
             std::memcmp(m_text + m_codes[line] + HEAD_SIZE, code + HEAD_SIZE, m_perPixel - HEAD_SIZE) == 0))
            break;
    }
    return slot;
}

std::uint32_t XpmColourTable::Head(const char* code) const
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(code);
    // Reading three characters at once is within the code: one or two characters give at most 257²
    // = 66049 places, below SMALL_DIRECT_SLOTS, so a hashed table has at least three.
    const std::uint32_t head = bytes[0] | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16;
    return m_perPixel > 3 ? head | std::uint32_t(bytes[3]) << 24 : head;
}

bool ParseX11Colour(std::string_view value, unsigned char rgb[3])
{
    if (!value.empty() && value[0] == '#')
        return ParseHexColour(value.substr(1), rgb);
    // Brings the name into the table's form, so that "Light Blue" is looked up as "lightblue".
    std::string name;
    for (char c : value)
    {
        if (!isspace(static_cast<unsigned char>(c)))
            name += static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
    const auto end = std::end(X11_COLOURS);
    const auto found = std::lower_bound(std::begin(X11_COLOURS), end, name,
                                        [](const NamedColour& entry, const std::string& key) { return key.compare(entry.name) > 0; });
    // The search gives the first entry not below the name, which may be a different one, so
    // equality is still to be checked.
    if (found == end || name != found->name)
        return false;
    rgb[0] = found->r;
    rgb[1] = found->g;
    rgb[2] = found->b;
    return true;
}
