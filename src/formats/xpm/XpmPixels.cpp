#include "formats/xpm/XpmPixels.h"

#include "formats/ImageFormats.h"
#include "formats/ImagePixels.h"

const unsigned char XpmPixels::TRANSPARENT_RGB[3] = {ImageFormats::TRANSPARENT_RED, ImageFormats::TRANSPARENT_GREEN,
                                                     ImageFormats::TRANSPARENT_BLUE};

XpmPixels::XpmPixels(const wxImage& image)
    : m_rgb(image.GetData()), m_alpha(image.HasAlpha() ? image.GetAlpha() : nullptr), m_count(ImagePixels::Count(image))
{
}
