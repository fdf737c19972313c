/*
 * Turns an image into XPM text in two passes over its pixels: the first gathers the distinct
 * colours in order of first use, the second writes each pixel as its colour's code. The colour
 * count has to be known before any text goes out, since it sets the code length and stands in the
 * values line ahead of the rows. A colour's place in that order joins the passes: it picks the
 * colour line, the key and the code. Text reaches the caller's sink in file order, and the first
 * failed write ends the work.
 */
#include "formats/xpm/XpmWriter.h"

#include "formats/ImageFormats.h"
#include "formats/ImagePixels.h"
#include "formats/xpm/XpmPixels.h"

#include <wx/filename.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Printable characters that need no escaping inside a C string.
const std::string KEY_CHARACTERS = ".#$%&'()*+,-/0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}~!";

/// The image's colours, each with its place in order of first use.
class ColourIndex
{
public:
    // Registers every pixel up front, so the list has stopped growing when the keys are sized from
    // it and IndexOf during writing finds only known colours.
    explicit ColourIndex(const XpmPixels& pixels)
    {
        for (size_t i = 0; i < pixels.Count(); ++i)
            IndexOf(pixels[i]);
    }

    /// The pixel's colour's place. Most pixels hit a small table of recent
    /// colours in front of the full index: a hash lookup for every pixel would
    /// cost more than all the rest of the writing.
    std::uint32_t IndexOf(const unsigned char* pixel)
    {
        const std::uint32_t rgb = ImagePixels::PackedRgb(pixel);
        // The product wraps at 32 bits and its top 16 bits pick the slot: colour 0x000001 gives
        // 0x9E3779B1 and so slot 0x9E37.
        Recent& recent = m_recent[(rgb * 2654435761u) >> (32 - RECENT_BITS)];
        if (recent.rgb != rgb)
        {
            // emplace leaves a known colour's entry alone and returns its place; for a new one,
            // the list's size before push_back is the place it is about to take.
            const auto found = m_index.emplace(rgb, static_cast<std::uint32_t>(colours.size()));
            if (found.second)
                colours.push_back(rgb);
            // Two colours that share a slot evict each other, which costs another lookup but never
            // gives a wrong place.
            recent = {rgb, found.first->second};
        }
        return recent.index;
    }

    std::vector<unsigned long> colours;

private:
    static constexpr int RECENT_BITS = 16;
    struct Recent
    {
        // No colour has all of its top byte set, so the table starts empty.
        std::uint32_t rgb = ~0u;
        std::uint32_t index = 0;
    };

    std::unordered_map<std::uint32_t, std::uint32_t> m_index;
    std::vector<Recent> m_recent = std::vector<Recent>(std::size_t(1) << RECENT_BITS);
};

void AppendColourLines(std::string& text, const std::vector<unsigned long>& colours,
                       const std::vector<std::string>& keys)
{
    const std::uint32_t transparent = ImagePixels::PackedRgb(ImageFormats::TRANSPARENT_RGB);
    for (size_t i = 0; i < colours.size(); ++i)
        text += "\"" + keys[i] + " c " + XpmColourValue(colours[i], colours[i] == transparent) + "\",\n";
}

// Rows go out in blocks of about a megabyte: the whole text of a large image
// at once would take as much memory again as the image itself.
bool WritePixelRows(const wxImage& image, const XpmPixels& pixels, ColourIndex& index,
                    const std::vector<std::string>& keys, int perPixel, const ImageFormats::ByteSink& write)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // The 4 bytes beyond the codes are the two quotes, the comma and the newline: 16 pixels at one
    // character make 20 bytes, so 52428 rows fit a block. A row longer than a megabyte still gets
    // a block of its own, which keeps the loop moving.
    const size_t rowBytes = static_cast<size_t>(width) * perPixel + 4;
    const int rowsPerBlock = static_cast<int>(std::max<size_t>(1, (size_t(1) << 20) / rowBytes));
    std::string block;
    // Runs on across rows and blocks, as the pixels are numbered row by row without gaps.
    size_t pixel = 0;
    for (int y = 0; y < height; y += rowsPerBlock)
    {
        const int rows = std::min(rowsPerBlock, height - y);
        block.resize(rowBytes * rows);
        char* out = &block[0];
        for (int row = 0; row < rows; ++row)
        {
            *out++ = '"';
            for (int x = 0; x < width; ++x, out += perPixel, ++pixel)
                std::memcpy(out, keys[index.IndexOf(pixels[pixel])].data(), static_cast<size_t>(perPixel));
            std::memcpy(out, "\",\n", 3);
            out += 3;
        }
        // For the last row the newline overwrites the comma and the size shrinks by one, so the
        // old newline behind it is not sent.
        size_t size = block.size();
        // The last row has no comma after it.
        if (y + rows == height)
            block[--size - 1] = '\n';
        if (!write(block.data(), size))
            return false;
    }
    return true;
}

// With 92 key characters, 92 colours fit one character, 93 need two and 8465 need three, as 92 *
// 92 is 8464.
int KeyLength(size_t colours)
{
    int perPixel = 1;
    while (XpmCodeCount(perPixel) < colours)
        ++perPixel;
    return perPixel;
}

std::string ValuesLine(const wxImage& image, size_t colours, int perPixel)
{
    return "\"" + std::to_string(image.GetWidth()) + " " + std::to_string(image.GetHeight()) + " " +
           std::to_string(colours) + " " + std::to_string(perPixel) + "\",\n";
}

} // namespace

bool WriteXpm(const wxImage& image, const std::string& name, const ImageFormats::ByteSink& write)
{
    const XpmPixels pixels(image);
    ColourIndex index(pixels);
    const int perPixel = KeyLength(index.colours.size());
    std::vector<std::string> keys(index.colours.size());
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = XpmCode(i, perPixel);

    std::string text = "/* XPM */\nstatic const char *" + XpmCName(name) + "[] = {\n";
    text += ValuesLine(image, index.colours.size(), perPixel);
    AppendColourLines(text, index.colours, keys);
    // The && chain keeps the order of header, rows and closing brace, and skips whatever follows a
    // failed write.
    return write(text.data(), text.size()) && WritePixelRows(image, pixels, index, keys, perPixel, write) &&
           write("};\n", 3);
}

std::string WriteXpm(const wxImage& image, const std::string& name)
{
    std::string text;
    WriteXpm(image, name, [&text](const void* data, size_t size) {
        text.append(static_cast<const char*>(data), size);
        return true;
    });
    return text;
}

// The result may still hold characters C does not allow: "my-icon.xpm" gives "my-icon_xpm", which
// WriteXpm passes through XpmCName to get "my_icon_xpm".
std::string XpmArrayName(const wxString& path)
{
    return (path.empty() ? wxString("xpm_data") : wxFileName(path).GetName() + "_xpm").utf8_string();
}

std::string XpmCName(const std::string& name)
{
    std::string out;
    // The cast matters because isalnum is undefined for negative values, which bytes of UTF-8 text
    // can be where char is signed.
    for (char c : name)
        out += isalnum(static_cast<unsigned char>(c)) ? c : '_';
    if (out.empty() || isdigit(static_cast<unsigned char>(out[0])))
        out = "xpm_" + out;
    return out;
}

// Writes index in base 92, lowest digit first: with two characters, 0 gives "..", 92 gives ".#"
// and 93 gives "##". An index of XpmCodeCount(perPixel) or more would repeat an earlier code.
std::string XpmCode(std::size_t index, int perPixel)
{
    std::string code;
    for (int i = 0; i < perPixel; ++i, index /= KEY_CHARACTERS.size())
        code += KEY_CHARACTERS[index % KEY_CHARACTERS.size()];
    return code;
}

std::size_t XpmCodeCount(int perPixel)
{
    std::size_t count = 1;
    // Stops before the product would overflow, so with a 64-bit size_t the count stays at 92^9 for
    // longer codes too.
    for (int i = 0; i < perPixel && count <= SIZE_MAX / KEY_CHARACTERS.size(); ++i)
        count *= KEY_CHARACTERS.size();
    return count;
}

std::string XpmColourValue(std::uint32_t rgb, bool transparent)
{
    if (transparent)
        return "None";
    // Holds "#", six digits and the terminating zero; the mask keeps a higher byte from adding
    // digits.
    char value[8];
    std::snprintf(value, sizeof value, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return value;
}
