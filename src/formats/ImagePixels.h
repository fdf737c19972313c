#pragma once

#include "formats/ImageFormats.h"

#include <wx/colour.h>
#include <wx/image.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

/// What the formats and the edited image need to know of pixels, in one place.
namespace ImagePixels
{

using Rgba = std::array<std::uint8_t, 4>;

/// Width × height, without overflow.
std::size_t Count(const wxImage& image);

/// Makes the image width × height, its pixels (and, asked for, its alpha)
/// left uncleared for a decoder to fill, in memory of huge pages where it is
/// large; false when there is no memory for it.
bool CreateUncleared(wxImage& image, int width, int height, bool withAlpha);

/// Whether red, green and blue at rgb are the transparent colour.
inline bool IsTransparentColour(const unsigned char* rgb)
{
    using namespace ImageFormats;
    return rgb[0] == TRANSPARENT_RED && rgb[1] == TRANSPARENT_GREEN && rgb[2] == TRANSPARENT_BLUE;
}
bool IsTransparentColour(const wxColour& colour);

/// Red, green and blue at rgb as one number, 0xRRGGBB.
inline std::uint32_t PackedRgb(const unsigned char* rgb)
{
    return std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
}

/// Paints the pixel at rgb in the transparent colour.
void MakeTransparent(unsigned char* rgb);

/// The least of depths (bits an entry, ascending) from atLeast on that holds
/// that many palette entries; the largest when none does.
int PaletteDepth(std::size_t entries, int atLeast, std::initializer_list<int> depths);

/// An image's pixels as red, green, blue and alpha: its own alpha where it has
/// an alpha channel, else 0 for the transparent colour and 255 for any other.
/// What the image is asked once here, a pixel costs no call into the toolkit.
class RgbaView
{
public:
    explicit RgbaView(const wxImage& image);

    Rgba operator[](std::size_t i) const
    {
        const unsigned char* rgb = m_rgb + 3 * i;
        const std::uint8_t alpha = m_alpha ? m_alpha[i] : IsTransparentColour(rgb) ? 0 : 255;
        return {rgb[0], rgb[1], rgb[2], alpha};
    }
    std::size_t Count() const { return m_count; }

private:
    const unsigned char* m_rgb;
    const unsigned char* m_alpha;
    std::size_t m_count;
};

} // namespace ImagePixels
