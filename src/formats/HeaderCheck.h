#pragma once

#include <cstddef>
#include <cstdint>

/// What every format's check of a file's own header before any decoder sees
/// it shares (each format's is in its folder), so that a damaged or hostile
/// file is refused instead of crashing a decoder or making it allocate what
/// the header claims.
namespace HeaderCheck
{

/// The largest image, in pixels, that any format may declare. 8192 × 8192
/// takes 192 MiB as RGB, 256 MiB with alpha, and the view and a save each
/// need their own copies of rows on top: beyond that an image costs more
/// than a desktop editor can sanely hold, and a header claiming more is
/// almost always damaged or hostile.
constexpr std::int64_t MAX_PIXELS = std::int64_t(8192) * 8192;

/// True when a width × height image stays within MAX_PIXELS.
bool SaneSize(std::int64_t width, std::int64_t height);

} // namespace HeaderCheck
