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

/// The next C string of the text from at on, outside comments, as a view
/// into the text; at moves past it. False when the text holds no more.
bool NextString(const std::string& text, size_t& at, std::string_view& string)
{
    while (at < text.size())
    {
        if (text.compare(at, 2, "/*") == 0)
        {
            const size_t end = text.find("*/", at + 2);
            at = end == std::string::npos ? text.size() : end + 2;
        }
        else if (text[at] == '"')
        {
            const size_t end = text.find('"', at + 1);
            if (end == std::string::npos)
                break;
            string = std::string_view(text).substr(at + 1, end - at - 1);
            at = end + 1;
            return true;
        }
        else
        {
            ++at;
        }
    }
    at = text.size();
    return false;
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

/// The strings after the pixel rows, from at on: from "XPMEXT" on, up to
/// "XPMENDEXT", each ended by a quote.
std::string Extensions(const std::string& text, size_t at)
{
    std::string extensions;
    std::string_view string;
    if (!NextString(text, at, string) || string.substr(0, 6) != "XPMEXT")
        return extensions;
    // They lie within the rest of the text: room is made for them once.
    extensions.reserve(string.size() + 1 + text.size() - at);
    do
        extensions.append(string).push_back('"');
    while (NextString(text, at, string) && string != "XPMENDEXT");
    return extensions;
}

void RecordExtras(const std::string& text, size_t extensionsAt, const Header& header,
                  const std::unordered_map<std::string, Colour>& table, XpmExtras& extras)
{
    extras = XpmExtras();
    extras.hasHotspot = header.hasHotspot;
    extras.hotspotX = header.hotspotX;
    extras.hotspotY = header.hotspotY;
    extras.extensions = Extensions(text, extensionsAt);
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
// huge image over short rows costs no allocation; at moves past the rows.
bool HasLinesFor(const std::string& text, size_t& at, const Header& header)
{
    std::string_view row;
    for (int y = 0; y < header.height; ++y)
    {
        if (!NextString(text, at, row) || row.size() < static_cast<size_t>(header.width) * header.perPixel)
            return false;
    }
    return true;
}

/// The colour of each key, from the strings at at on; false at the first line
/// that gives none. at moves past the table.
bool ReadColourTable(const std::string& text, size_t& at, const Header& header,
                     std::unordered_map<std::string, Colour>& table, bool& anyTransparent)
{
    std::string_view line;
    for (int i = 0; i < header.colours; ++i)
    {
        Colour colour;
        if (!NextString(text, at, line) || line.size() < static_cast<size_t>(header.perPixel) ||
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

/// Fills the image from the pixel rows, checked already, from rowsAt on;
/// false at the first key the table lacks.
template <class Table>
bool ReadPixels(const Table& table, const std::string& text, size_t rowsAt, int perPixel, wxImage& image)
{
    // A run of equal keys, common in drawn images, is looked up once.
    const char* lastKey = nullptr;
    const Colour* last = nullptr;
    unsigned char* out = image.GetData();
    std::string_view row;
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        NextString(text, rowsAt, row);
        const char* key = row.data();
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

// The values line is read first and then only the strings it announces, one
// at a time: a file of nothing but quotes costs no more than its text.
bool ReadXpm(const std::string& text, wxImage& image, XpmExtras* extras)
{
    size_t at = 0;
    std::string_view values;
    Header header;
    if (!NextString(text, at, values) || !ParseHeader(std::string(values), header))
        return false;
    std::unordered_map<std::string, Colour> table;
    bool anyTransparent = false;
    if (!ReadColourTable(text, at, header, table, anyTransparent))
        return false;
    const size_t rowsAt = at;
    if (!HasLinesFor(text, at, header))
        return false;

    wxImage result(header.width, header.height, false);
    const bool read = header.perPixel <= MAX_PACKED_KEY
                          ? ReadPixels(PackedTable(table), text, rowsAt, header.perPixel, result)
                          : ReadPixels(table, text, rowsAt, header.perPixel, result);
    if (!read)
        return false;
    if (anyTransparent)
        result.SetMaskColour(ImageFormats::TRANSPARENT_RED, ImageFormats::TRANSPARENT_GREEN, ImageFormats::TRANSPARENT_BLUE);
    if (extras)
        RecordExtras(text, at, header, table, *extras);
    image = result;
    return true;
}
