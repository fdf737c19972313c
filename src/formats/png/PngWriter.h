#pragma once

#include "formats/png/PngRecord.h"
#include "formats/ImageFormats.h"

#include <wx/image.h>

/// PNG files written through libpng, apart from their reading (PngFile.h).
namespace PngFile
{

/// Encodes the image, whose transparent cells are either an alpha of 0 or the
/// transparent colour without an alpha channel. With a record of a PNG, the
/// file keeps its palette (new colours appended) or its grey form while the
/// pixels allow, and its chunks; otherwise it is RGB, with alpha when needed.
/// write takes the encoded bytes a piece at a time and says whether it stored them.
bool Write(const wxImage& image, const PngRecord* record, const ImageFormats::ByteSink& write);

} // namespace PngFile
