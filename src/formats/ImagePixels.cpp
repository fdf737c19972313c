/*
 * Pixel helpers shared by the format code: allocation, the transparent colour, palette depth and a
 * read-only view. Images keep their pixels in malloc'd buffers they own, while the view only
 * borrows them.
 */
#include "formats/ImagePixels.h"

#include "formats/LargeBuffer.h"

namespace ImagePixels
{

std::size_t Count(const wxImage& image)
{
    return static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
}

bool CreateUncleared(wxImage& image, int width, int height, bool withAlpha)
{
    const std::size_t count = static_cast<std::size_t>(width) * height;
    LargeBuffer::Bytes rgb = LargeBuffer::Allocate(3 * count);
    LargeBuffer::Bytes alpha = withAlpha ? LargeBuffer::Allocate(count) : nullptr;
    // On failure the smart pointers still own both buffers and free them; they are released only
    // once the image has taken over.
    if (!rgb || (withAlpha && !alpha) || !image.Create(width, height, rgb.get(), false))
        return false;
    // The image frees them from now on.
    rgb.release();
    if (withAlpha)
        image.SetAlpha(alpha.release(), false);
    return true;
}

bool IsTransparentColour(const wxColour& colour)
{
    const unsigned char rgb[] = {colour.Red(), colour.Green(), colour.Blue()};
    return IsTransparentColour(rgb);
}

void MakeTransparent(unsigned char* rgb)
{
    rgb[0] = ImageFormats::TRANSPARENT_RED;
    rgb[1] = ImageFormats::TRANSPARENT_GREEN;
    rgb[2] = ImageFormats::TRANSPARENT_BLUE;
}

// With depths 1, 4, 8 and atLeast 1, 2 entries give 1, 17 give 8, and 300 also give 8, though they
// do not fit.
int PaletteDepth(std::size_t entries, int atLeast, std::initializer_list<int> depths)
{
    int depth = atLeast;
    for (const int candidate : depths)
    {
        depth = candidate;
        if (candidate >= atLeast && entries <= (std::size_t(1) << candidate))
            break;
    }
    return depth;
}

// Holds bare pointers, so the image must outlive the view and keep its buffers.
RgbaView::RgbaView(const wxImage& image)
    : m_rgb(image.GetData()), m_alpha(image.HasAlpha() ? image.GetAlpha() : nullptr), m_count(ImagePixels::Count(image))
{
}

} // namespace ImagePixels
