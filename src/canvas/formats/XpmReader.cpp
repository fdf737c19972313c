#include "canvas/formats/XpmReader.h"

#include "canvas/formats/HeaderCheck.h"
#include "canvas/formats/ImageFormats.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

struct NamedColour
{
    const char* name;
    unsigned char r, g, b;
};

const NamedColour X11_COLOURS[] = {
#include "canvas/formats/X11Colours.inc"
};

/// The C strings of the file, in order, outside comments, as views into the text.
std::vector<std::string_view> QuotedStrings(const std::string& text)
{
    std::vector<std::string_view> strings;
    size_t i = 0;
    while (i < text.size())
    {
        if (text.compare(i, 2, "/*") == 0)
        {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
        }
        else if (text[i] == '"')
        {
            const size_t end = text.find('"', i + 1);
            if (end == std::string::npos)
                break;
            strings.push_back(std::string_view(text).substr(i + 1, end - i - 1));
            i = end + 1;
        }
        else
        {
            ++i;
        }
    }
    return strings;
}

bool IsKey(const std::string& word)
{
    return word == "c" || word == "m" || word == "g4" || word == "g" || word == "s";
}

/// The value a colour line gives for each key; a value may be several words.
std::map<std::string, std::string> ColourKeys(const std::string& definition)
{
    std::map<std::string, std::string> values;
    std::istringstream words(definition);
    std::string word;
    std::string key;
    while (words >> word)
    {
        if (IsKey(word) && (key.empty() || !values[key].empty()))
        {
            key = word;
            values[key].clear();
        }
        else if (!key.empty())
        {
            std::string& value = values[key];
            value += (value.empty() ? "" : " ") + word;
        }
    }
    return values;
}

bool EqualsNoCase(const std::string& a, const char* b)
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
bool ParseHexColour(const std::string& digits, unsigned char rgb[3])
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
        value <<= 4 * (4 - width);
        rgb[component] = static_cast<unsigned char>(value >> 8);
    }
    return true;
}

struct Colour
{
    bool transparent;
    unsigned char rgb[3];
    std::string symbolic;
};

bool ColourOfLine(const std::string& definition, Colour& colour)
{
    const auto values = ColourKeys(definition);
    std::string value;
    for (const char* key : {"c", "g", "g4", "m", "s"})
    {
        const auto found = values.find(key);
        if (found != values.end() && !found->second.empty())
        {
            value = found->second;
            break;
        }
    }
    const auto symbolic = values.find("s");
    colour.symbolic = symbolic == values.end() ? std::string() : symbolic->second;
    colour.transparent = EqualsNoCase(value, "none");
    if (colour.transparent)
    {
        colour.rgb[0] = ImageFormats::TRANSPARENT_RED;
        colour.rgb[1] = ImageFormats::TRANSPARENT_GREEN;
        colour.rgb[2] = ImageFormats::TRANSPARENT_BLUE;
        return true;
    }
    return ParseX11Colour(value, colour.rgb);
}

/// The values line: the image's size, its number of colours and of characters
/// per pixel, then a hotspot and "XPMEXT" when the file has them.
struct Header
{
    int width = 0;
    int height = 0;
    int colours = 0;
    int perPixel = 0;
    bool hasHotspot = false;
    int hotspotX = 0;
    int hotspotY = 0;
};

bool ParseHeader(const std::string& values, Header& header)
{
    std::istringstream in(values);
    long long w = 0, h = 0, n = 0, cpp = 0;
    if (!(in >> w >> h >> n >> cpp))
        return false;
    if (w < 1 || h < 1 || n < 1 || cpp < 1 || cpp > 31 || !HeaderCheck::SaneSize(w, h) || n > HeaderCheck::MAX_PIXELS)
        return false;
    header.width = static_cast<int>(w);
    header.height = static_cast<int>(h);
    header.colours = static_cast<int>(n);
    header.perPixel = static_cast<int>(cpp);
    long long x = 0, y = 0;
    if (in >> x >> y && x >= 0 && y >= 0 && x <= INT32_MAX && y <= INT32_MAX)
    {
        header.hasHotspot = true;
        header.hotspotX = static_cast<int>(x);
        header.hotspotY = static_cast<int>(y);
    }
    return true;
}

/// The strings after the pixel rows from "XPMEXT" on, up to "XPMENDEXT".
std::vector<std::string> Extensions(const std::vector<std::string_view>& strings, const Header& header)
{
    std::vector<std::string> extensions;
    const size_t first = 1 + static_cast<size_t>(header.colours) + static_cast<size_t>(header.height);
    for (size_t i = first; i < strings.size() && strings[i] != "XPMENDEXT"; ++i)
    {
        if (i > first || strings[i].substr(0, 6) == "XPMEXT")
            extensions.emplace_back(strings[i]);
        else
            break;
    }
    return extensions;
}

void RecordExtras(const std::vector<std::string_view>& strings, const Header& header,
                  const std::unordered_map<std::string, Colour>& table, XpmExtras& extras)
{
    extras = XpmExtras();
    extras.hasHotspot = header.hasHotspot;
    extras.hotspotX = header.hotspotX;
    extras.hotspotY = header.hotspotY;
    extras.extensions = Extensions(strings, header);
    for (const auto& entry : table)
    {
        const Colour& colour = entry.second;
        if (!colour.symbolic.empty())
            extras.symbolicNames[colour.transparent ? XpmExtras::NONE_COLOUR
                                                    : std::uint32_t(colour.rgb[0]) << 16 | colour.rgb[1] << 8 | colour.rgb[2]] =
                colour.symbolic;
    }
}

// Every row is checked before the image is made, so a header that claims a
// huge image over short rows costs no allocation.
bool HasLinesFor(const std::vector<std::string_view>& strings, const Header& header)
{
    if (strings.size() < 1 + static_cast<size_t>(header.colours) + static_cast<size_t>(header.height))
        return false;
    for (int y = 0; y < header.height; ++y)
    {
        if (strings[1 + header.colours + y].size() < static_cast<size_t>(header.width) * header.perPixel)
            return false;
    }
    return true;
}

/// The colour of each key; false at the first line that gives none.
bool ReadColourTable(const std::vector<std::string_view>& strings, const Header& header,
                     std::unordered_map<std::string, Colour>& table, bool& anyTransparent)
{
    for (int i = 0; i < header.colours; ++i)
    {
        const std::string_view line = strings[1 + i];
        Colour colour;
        if (line.size() < static_cast<size_t>(header.perPixel) ||
            !ColourOfLine(std::string(line.substr(header.perPixel)), colour))
            return false;
        anyTransparent = anyTransparent || colour.transparent;
        table.emplace(line.substr(0, header.perPixel), colour);
    }
    return true;
}

// Keys of up to eight characters are looked up as one number: building a
// string for each pixel would cost more than the rest of the reading.
constexpr int MAX_PACKED_KEY = 8;

std::uint64_t PackedKey(const char* key, int length)
{
    std::uint64_t packed = 0;
    std::memcpy(&packed, key, static_cast<size_t>(length));
    return packed;
}

std::unordered_map<std::uint64_t, Colour> PackedTable(const std::unordered_map<std::string, Colour>& table)
{
    std::unordered_map<std::uint64_t, Colour> packed;
    packed.reserve(table.size());
    for (const auto& entry : table)
        packed.emplace(PackedKey(entry.first.data(), static_cast<int>(entry.first.size())), entry.second);
    return packed;
}

const Colour* Find(const std::unordered_map<std::uint64_t, Colour>& table, const char* key, int length)
{
    const auto found = table.find(PackedKey(key, length));
    return found == table.end() ? nullptr : &found->second;
}

const Colour* Find(const std::unordered_map<std::string, Colour>& table, const char* key, int length)
{
    const auto found = table.find(std::string(key, static_cast<size_t>(length)));
    return found == table.end() ? nullptr : &found->second;
}

/// Fills the image from the pixel rows; false at the first key the table lacks.
template <class Table>
bool ReadPixels(const Table& table, const std::vector<std::string_view>& strings, int colours, int perPixel, wxImage& image)
{
    // A run of equal keys, common in drawn images, is looked up once.
    const char* lastKey = nullptr;
    const Colour* last = nullptr;
    unsigned char* out = image.GetData();
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        const char* key = strings[1 + colours + y].data();
        for (int x = 0; x < image.GetWidth(); ++x, key += perPixel, out += 3)
        {
            if (!lastKey || std::memcmp(key, lastKey, static_cast<size_t>(perPixel)) != 0)
            {
                last = Find(table, key, perPixel);
                lastKey = key;
            }
            if (!last)
                return false;
            std::memcpy(out, last->rgb, 3);
        }
    }
    return true;
}

} // namespace

bool ParseX11Colour(const std::string& value, unsigned char rgb[3])
{
    if (!value.empty() && value[0] == '#')
        return ParseHexColour(value.substr(1), rgb);
    std::string name;
    for (char c : value)
    {
        if (!isspace(static_cast<unsigned char>(c)))
            name += static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
    const auto end = std::end(X11_COLOURS);
    const auto found = std::lower_bound(std::begin(X11_COLOURS), end, name,
                                        [](const NamedColour& entry, const std::string& key) { return key.compare(entry.name) > 0; });
    if (found == end || name != found->name)
        return false;
    rgb[0] = found->r;
    rgb[1] = found->g;
    rgb[2] = found->b;
    return true;
}

bool ReadXpm(const std::string& text, wxImage& image, XpmExtras* extras)
{
    const std::vector<std::string_view> strings = QuotedStrings(text);
    Header header;
    if (strings.empty() || !ParseHeader(std::string(strings[0]), header) || !HasLinesFor(strings, header))
        return false;
    std::unordered_map<std::string, Colour> table;
    bool anyTransparent = false;
    if (!ReadColourTable(strings, header, table, anyTransparent))
        return false;

    wxImage result(header.width, header.height, false);
    const bool read = header.perPixel <= MAX_PACKED_KEY
                          ? ReadPixels(PackedTable(table), strings, header.colours, header.perPixel, result)
                          : ReadPixels(table, strings, header.colours, header.perPixel, result);
    if (!read)
        return false;
    if (anyTransparent)
        result.SetMaskColour(ImageFormats::TRANSPARENT_RED, ImageFormats::TRANSPARENT_GREEN, ImageFormats::TRANSPARENT_BLUE);
    if (extras)
        RecordExtras(strings, header, table, *extras);
    image = result;
    return true;
}
