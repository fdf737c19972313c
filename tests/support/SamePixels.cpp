/*
 * Compares two images pixel by pixel, either as raw colour and alpha bytes or through the editor's
 * RGBA view of them.
 */
#include "support/SamePixels.h"

#include "formats/ImagePixels.h"

#include <cstddef>
#include <cstring>

namespace {

bool SameAsSeen(const wxImage& a, const wxImage& b)
{
    const ImagePixels::RgbaView pixelsA(a);
    const ImagePixels::RgbaView pixelsB(b);
    for (std::size_t i = 0; i < pixelsA.Count(); ++i)
    {
        const ImagePixels::Rgba pixelA = pixelsA[i];
        const ImagePixels::Rgba pixelB = pixelsB[i];
        // Alpha must always agree; colours count unless both pixels are fully transparent.
        if (pixelA[3] != pixelB[3] || (pixelA[3] != 0 && pixelA != pixelB))
            return false;
    }
    return true;
}

} // namespace

bool SamePixels(const wxImage& a, const wxImage& b, PixelMatch match)
{
    // Equal sizes are what let the comparisons below use one count for both images.
    if (a.GetSize() != b.GetSize())
        return false;
    if (match == PixelMatch::AsSeen)
        return SameAsSeen(a, b);
    const std::size_t count = static_cast<std::size_t>(a.GetWidth()) * a.GetHeight();
    // The alpha check comes first, so that alpha bytes are compared when both images have them.
    return a.HasAlpha() == b.HasAlpha() && std::memcmp(a.GetData(), b.GetData(), 3 * count) == 0 &&
           (!a.HasAlpha() || std::memcmp(a.GetAlpha(), b.GetAlpha(), count) == 0);
}
