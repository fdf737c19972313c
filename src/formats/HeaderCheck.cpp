/*
 * Accepts positive sizes only, bounding each side first so the product cannot overflow.
 */
#include "formats/HeaderCheck.h"

namespace HeaderCheck
{

bool SaneSize(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= MAX_PIXELS && height <= MAX_PIXELS && width * height <= MAX_PIXELS;
}

} // namespace HeaderCheck
