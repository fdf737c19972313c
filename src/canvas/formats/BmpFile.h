#pragma once

#include "canvas/formats/FileRecord.h"
#include "canvas/formats/ImageFormats.h"

#include <wx/image.h>

#include <vector>

/// Writing BMPs, and noting what a BMP held that a save must keep: the
/// toolkit's writer makes every BMP 24 bits a pixel with the shortest header,
/// which loses a colour table, an alpha channel and a colour space.
namespace BmpFile
{

/// Notes the resolution, the colour table and depth of a palette BMP, and the
/// colour space (and any embedded or linked profile) of a header of 108 bytes or more,
/// given its whole file, already checked, so its headers lie within it.
void Record(const std::vector<unsigned char>& bytes, FileRecord& record);

/// Writes the image: with an alpha channel as 32 bits a pixel with an alpha
/// field; with a recorded colour table that still holds every colour (new ones
/// appended) at the recorded depth or the least above it that holds them;
/// otherwise 24 bits a pixel. A recorded colour space and profile go with it.
bool Write(const wxImage& image, const FileRecord* record, const ImageFormats::ByteSink& write);

} // namespace BmpFile
