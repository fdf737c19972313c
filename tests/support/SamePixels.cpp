#include "support/SamePixels.h"

#include <cstddef>
#include <cstring>

namespace {

bool SameAsSeen(const wxImage& a, const wxImage& b, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const int alphaA = a.HasAlpha() ? a.GetAlpha()[i] : 255;
        const int alphaB = b.HasAlpha() ? b.GetAlpha()[i] : 255;
        if (alphaA != alphaB)
            return false;
        if (alphaA != 0 && std::memcmp(a.GetData() + 3 * i, b.GetData() + 3 * i, 3) != 0)
            return false;
    }
    return true;
}

} // namespace

bool SamePixels(const wxImage& a, const wxImage& b, PixelMatch match)
{
    if (a.GetSize() != b.GetSize())
        return false;
    const std::size_t count = static_cast<std::size_t>(a.GetWidth()) * a.GetHeight();
    if (match == PixelMatch::AsSeen)
        return SameAsSeen(a, b, count);
    return a.HasAlpha() == b.HasAlpha() && std::memcmp(a.GetData(), b.GetData(), 3 * count) == 0 &&
           (!a.HasAlpha() || std::memcmp(a.GetAlpha(), b.GetAlpha(), count) == 0);
}
