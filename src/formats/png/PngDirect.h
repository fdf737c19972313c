#pragma once

#include "formats/png/PngGather.h"
#include "formats/png/PngRecord.h"

#include <wx/image.h>

/// The pixels of the PNG forms most files take (8-bit RGB, RGBA and palette,
/// not interlaced) without libpng: the image data inflated whole by
/// libdeflate into the buffer the toolkit's image then owns, each line
/// unfiltered where it lies and moved down over the filter type bytes, alpha
/// split off in the same pass. libpng still reads all but the pixels.
namespace PngDirect
{

/// Decodes the gathered image data into image, with the palette and colour
/// key of the file's record (as libpng read them), with an alpha channel
/// when withAlpha. False for any stream or filter type that is not exactly
/// right: short, long, trailing bytes, a wrong checksum, a window below
/// 32 KiB, which libpng may judge otherwise; and when memory runs out.
bool Decode(const PngGather& file, const PngRecord& record, bool withAlpha, wxImage& image);

} // namespace PngDirect
