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

/// The most bytes of a line handled at once (PngScanlines' pieces): a band or
/// a sample may start inside a line, so that one as wide as the cap costs what
/// a square image of its bytes does.
constexpr std::size_t PIECE_BYTES = std::size_t(64) << 10;

/// How the bands are deflated: as chosen for the image, or always by zlib's
/// run-length strategy (bands joined by a sync flush) or by libdeflate's
/// search (bands joined by reopening each final block).
enum class Compressor
{
    CHOSEN,
    RUNS,
    SEARCH
};

/// What tests and fuzzing change so that small images take the paths of
/// large ones: the band size, and a compressor forced, which also sends
/// images too small to sample through the bands.
struct Tuning
{
    std::size_t bandBytes = BAND_BYTES;
    Compressor compressor = Compressor::CHOSEN;
};

/// Applies to the saves that start afterwards; never while one runs.
void SetTuning(const Tuning& tuning);

/// The zlib stream of the lines, in pieces of about a band: the stream's
/// header starts the first, its checksum ends the last. filterable says that
/// the bytes are samples of 8 bits or more, which filters may help. False
/// when memory ran out.
bool Compress(const PngScanlines& lines, bool filterable, std::vector<std::vector<unsigned char>>& pieces);

} // namespace PngDeflate
