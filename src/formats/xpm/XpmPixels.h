#pragma once

#include "formats/ImageFormats.h"

#include <wx/image.h>

#include <cstddef>
#include <cstdint>

/// An image's pixels as an XPM holds them. XPM has no partial alpha: a pixel
/// of an alpha channel less than half opaque (below 128, where GIMP's and
/// ImageMagick's XPM writers split too) is the transparent colour, written
/// None; any other is its own colour, opaque. The image itself is not changed.
class XpmPixels
{
public:
    explicit XpmPixels(const wxImage& image);

    /// Red, green and blue of pixel i, counted row by row.
    const unsigned char* operator[](std::size_t i) const
    {
        return m_alpha && m_alpha[i] < OPAQUE_FROM ? ImageFormats::TRANSPARENT_RGB : m_rgb + 3 * i;
    }
    std::size_t Count() const { return m_count; }

private:
    static constexpr unsigned char OPAQUE_FROM = 128;

    const unsigned char* m_rgb;
    const unsigned char* m_alpha;
    std::size_t m_count;
};

/// One pixel's step in the print of a row (XpmRowPrints), its colour as
/// 0xRRGGBB. An odd multiplication maps different numbers to different
/// numbers: a row that differs in one pixel from another keeps its print
/// different to the end.
inline std::uint64_t XpmPrintStep(std::uint64_t print, std::uint32_t rgb)
{
    return (print ^ rgb) * 0x9E3779B97F4A7C15u;
}
