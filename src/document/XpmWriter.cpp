/*
 * Builds an image's XPM source text in two passes. The first numbers the distinct colours in order
 * of appearance and notes each pixel's number; the second writes header, colour table and rows.
 * Key length depends on the final colour count, so the first pass must end before any text is
 * written. Table and rows spell numbers through the same function, which keeps them in agreement.
 */
#include "document/XpmWriter.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Printable characters that need no escaping inside a C string.
const std::string KEY_CHARACTERS = ".#$%&'()*+,-/0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}~!";

// Base 92, lowest digit first, padded with '.': at two characters, 1 gives "#." and 92 gives ".#".
// An index of 92^perPixel or more would repeat another key.
std::string Key(size_t index, int perPixel)
{
    std::string key;
    for (int i = 0; i < perPixel; ++i, index /= KEY_CHARACTERS.size())
        key += KEY_CHARACTERS[index % KEY_CHARACTERS.size()];
    return key;
}

std::string CName(const std::string& name)
{
    std::string out;
    // The cast matters: isalnum is undefined for negative char values.
    for (char c : name)
        out += isalnum(static_cast<unsigned char>(c)) ? c : '_';
    // A C identifier cannot start with a digit: "2x" becomes "xpm_2x", and an empty name "xpm_".
    if (out.empty() || isdigit(static_cast<unsigned char>(out[0])))
        out = "xpm_" + out;
    return out;
}

} // namespace

std::string WriteXpm(const wxImage& image, const std::string& name)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const unsigned char* data = image.GetData();
    const bool masked = image.HasMask();
    const unsigned long maskKey = masked ? (static_cast<unsigned long>(image.GetMaskRed()) << 16 |
                                            image.GetMaskGreen() << 8 | image.GetMaskBlue())
                                         : 0;

    std::map<unsigned long, size_t> index;
    std::vector<unsigned long> colours;
    std::vector<size_t> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const unsigned long rgb = static_cast<unsigned long>(data[i * 3]) << 16 | data[i * 3 + 1] << 8 | data[i * 3 + 2];
        // Inserts only a colour not yet seen, so its number equals its position in colours once
        // pushed below.
        const auto found = index.emplace(rgb, colours.size());
        if (found.second)
            colours.push_back(rgb);
        pixels[i] = found.first->second;
    }
    int perPixel = 1;
    // 92 colours fit one character, 93 need two, 8465 need three.
    for (size_t room = KEY_CHARACTERS.size(); room < colours.size(); room *= KEY_CHARACTERS.size())
        ++perPixel;

    std::string text = "/* XPM */\nstatic const char *" + CName(name) + "[] = {\n";
    char line[64];
    std::snprintf(line, sizeof line, "\"%d %d %zu %d\",\n", width, height, colours.size(), perPixel);
    text += line;
    for (size_t i = 0; i < colours.size(); ++i)
    {
        if (masked && colours[i] == maskKey)
            std::snprintf(line, sizeof line, "\"%s c None\",\n", Key(i, perPixel).c_str());
        else
            std::snprintf(line, sizeof line, "\"%s c #%06lX\",\n", Key(i, perPixel).c_str(), colours[i]);
        text += line;
    }
    for (int y = 0; y < height; ++y)
    {
        text += '"';
        for (int x = 0; x < width; ++x)
            text += Key(pixels[static_cast<size_t>(y) * width + x], perPixel);
        text += y + 1 < height ? "\",\n" : "\"\n";
    }
    return text + "};\n";
}
