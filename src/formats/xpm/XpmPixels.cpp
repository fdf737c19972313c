/*
 * Keeps pointers into the image's own data, so the image must outlive it.
 */
#include "formats/xpm/XpmPixels.h"

#include "formats/ImagePixels.h"

XpmPixels::XpmPixels(const wxImage& image)
    : m_rgb(image.GetData()), m_alpha(image.HasAlpha() ? image.GetAlpha() : nullptr), m_count(ImagePixels::Count(image))
{
}
