#include "formats/xpm/XpmReader.h"

#include "formats/ImageFormats.h"
#include "formats/ImagePixels.h"
#include "formats/xpm/XpmColourTable.h"
#include "formats/xpm/XpmPixels.h"
#include "formats/xpm/XpmRowLookup.h"

#include <cstring>
#include <utility>

namespace {

/// Where a row's pixels go, and its print (XpmRowPrints) made on the way, so
/// that the image is gone through once.
class RowOut
{
public:
    RowOut(const XpmColourTable& table, const std::vector<std::uint32_t>& packed, unsigned char* out)
        : m_table(table), m_packed(packed.data()), m_out(out)
    {
    }

    /// Writes the pixel of the line; false for -1, a code no line defines.
    bool Put(int line)
    {
        if (line < 0)
            return false;
        std::memcpy(m_out, m_table[line].rgb, 3);
        m_out += 3;
        m_print = XpmPrintStep(m_print, m_packed[line]);
        return true;
    }

    /// The print of the row written since the last call.
    std::uint64_t TakePrint() { return std::exchange(m_print, 0); }

private:
    const XpmColourTable& m_table;
    const std::uint32_t* m_packed;
    unsigned char* m_out;
    std::uint64_t m_print = 0;
};

/// A row of a direct table: one lookup a pixel, no search. PER_PIXEL, where
/// not 0, is the file's characters per pixel made a constant.
template <size_t PER_PIXEL>
bool PutDirect(const XpmColourTable& table, const char* codes, size_t width, RowOut& out)
{
    const size_t perPixel = PER_PIXEL != 0 ? PER_PIXEL : table.PerPixel();
    for (size_t x = 0; x < width; ++x, codes += perPixel)
    {
        if (!out.Put(table.DirectFind(codes, perPixel)))
            return false;
    }
    return true;
}

/// Fills the image and each row's print from the rows; false at the first
/// code that no line defines.
bool ReadPixels(const std::string& text, const XpmLayout& layout, const XpmColourTable& table, wxImage& image,
                std::vector<std::uint64_t>& prints)
{
    std::vector<std::uint32_t> packed(table.Size());
    for (size_t line = 0; line < packed.size(); ++line)
        packed[line] = ImagePixels::PackedRgb(table[static_cast<int>(line)].rgb);
    RowOut out(table, packed, image.GetData());
    const size_t width = static_cast<size_t>(layout.width);
    bool (*putDirect)(const XpmColourTable&, const char*, size_t, RowOut&) = nullptr;
    if (table.IsDirect())
    {
        const size_t perPixel = table.PerPixel();
        putDirect = perPixel == 1 ? PutDirect<1> : perPixel == 2 ? PutDirect<2> : perPixel == 3 ? PutDirect<3> : PutDirect<0>;
    }
    // Codes that are hashed cost a search each: most are looked up by the
    // pixel before them or above them instead.
    XpmRowLookup lookup(table);
    const auto putLines = [&out](const int* lines, size_t count) {
        for (size_t x = 0; x < count; ++x)
        {
            if (!out.Put(lines[x]))
                return false;
        }
        return true;
    };
    prints.resize(layout.rows.size());
    for (size_t y = 0; y < layout.rows.size(); ++y)
    {
        const char* codes = text.data() + layout.rows[y];
        if (putDirect ? !putDirect(table, codes, width, out) : !lookup.Lines(codes, width, putLines))
            return false;
        prints[y] = out.TakePrint();
    }
    return true;
}

} // namespace

bool ReadXpm(const std::string& text, wxImage& image, std::vector<std::uint64_t>* rowPrints)
{
    XpmLayout layout;
    XpmColourTable table;
    if (!ScanXpm(text, layout) || !table.Read(text, layout))
        return false;
    wxImage result;
    std::vector<std::uint64_t> prints;
    if (!ImagePixels::CreateUncleared(result, layout.width, layout.height, false) ||
        !ReadPixels(text, layout, table, result, prints))
        return false;
    if (table.AnyTransparent())
        result.SetMaskColour(ImageFormats::TRANSPARENT_RED, ImageFormats::TRANSPARENT_GREEN, ImageFormats::TRANSPARENT_BLUE);
    image = result;
    if (rowPrints)
        *rowPrints = std::move(prints);
    return true;
}
