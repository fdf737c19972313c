/*
 * Decodes XPM text in a fixed order: the scan fills the layout, the colour table is read using it,
 * and the pixel rows are then looked up in that table.
 */
#include "formats/XpmReader.h"

#include "formats/ImageFormats.h"
#include "formats/XpmColourTable.h"
#include "formats/XpmRowLookup.h"

#include <cstring>

namespace {

/// Fills the image from the rows; false at the first code that no line defines.
bool ReadPixels(const std::string& text, const XpmLayout& layout, const XpmColourTable& table, wxImage& image)
{
    XpmRowLookup lookup(table);
    // Runs on across rows without a reset, so each lookup must give exactly width lines.
    unsigned char* out = image.GetData();
    for (const std::uint32_t row : layout.rows)
    {
        for (const int line : lookup.Lines(text.data() + row, static_cast<size_t>(layout.width)))
        {
            if (line < 0)
                return false;
            std::memcpy(out, table[line].rgb, 3);
            out += 3;
        }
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
    // Filled apart from the caller's image, which an undefined code therefore leaves unchanged;
    // the pixels start unset because success overwrites them all.
    wxImage result(layout.width, layout.height, false);
    if (!ReadPixels(text, layout, table, result))
        return false;
    if (table.AnyTransparent())
        result.SetMaskColour(ImageFormats::TRANSPARENT_RED, ImageFormats::TRANSPARENT_GREEN, ImageFormats::TRANSPARENT_BLUE);
    image = result;
    return true;
}
