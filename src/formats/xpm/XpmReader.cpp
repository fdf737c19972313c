#include "formats/xpm/XpmReader.h"

#include "formats/ImageFormats.h"
#include "formats/xpm/XpmColourTable.h"
#include "formats/xpm/XpmRowLookup.h"

#include <cstring>

namespace {

/// Fills the image from the rows; false at the first code that no line defines.
bool ReadPixels(const std::string& text, const XpmLayout& layout, const XpmColourTable& table, wxImage& image)
{
    XpmRowLookup lookup(table);
    unsigned char* out = image.GetData();
    // The pixels are written through a copy of out: the pixels' bytes could be
    // out itself for all the compiler knows, which would then be read again
    // from memory for every pixel.
    const auto fill = [&table, &out](const int* lines, size_t count) {
        unsigned char* pixel = out;
        for (size_t x = 0; x < count; ++x, pixel += 3)
        {
            if (lines[x] < 0)
                return false;
            std::memcpy(pixel, table[lines[x]].rgb, 3);
        }
        out = pixel;
        return true;
    };
    for (const std::uint32_t row : layout.rows)
    {
        if (!lookup.Lines(text.data() + row, static_cast<size_t>(layout.width), fill))
            return false;
    }
    return true;
}

} // namespace

bool ReadXpm(const std::string& text, wxImage& image)
{
    XpmLayout layout;
    XpmColourTable table;
    if (!ScanXpm(text, layout) || !table.Read(text, layout))
        return false;
    wxImage result(layout.width, layout.height, false);
    if (!ReadPixels(text, layout, table, result))
        return false;
    if (table.AnyTransparent())
        result.SetMaskColour(ImageFormats::TRANSPARENT_RED, ImageFormats::TRANSPARENT_GREEN, ImageFormats::TRANSPARENT_BLUE);
    image = result;
    return true;
}
