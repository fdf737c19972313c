#pragma once

#include "formats/png/PngScanlines.h"

#include <cstddef>
#include <vector>

/// A PNG's image data: its lines filtered and deflated into one zlib stream.
/// The filter and the compressor are chosen for each image by what they make
/// of a sample of its lines, since no one choice suits smooth, dithered and
/// drawn images alike. A large image is compressed in bands on every core:
/// each band is deflated on its own, and all join into the one stream.
namespace PngDeflate
{

/// The filtered bytes a band holds at least (but the last): large enough that
/// what a band's start loses, finding nothing earlier to refer to, is little.
constexpr std::size_t BAND_BYTES = std::size_t(1) << 20;

/// The zlib stream of the lines, in pieces of about a band: the stream's
/// header starts the first, its checksum ends the last. filterable says that
/// the bytes are samples of 8 bits or more, which filters may help. False
/// when memory ran out.
bool Compress(const PngScanlines& lines, bool filterable, std::vector<std::vector<unsigned char>>& pieces);

} // namespace PngDeflate
