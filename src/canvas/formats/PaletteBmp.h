#pragma once

#include "canvas/formats/FileRecord.h"

#include <wx/image.h>
#include <wx/stream.h>

#include <vector>

/// BMPs of 1, 4 or 8 bits a pixel keep their colour table through a save: the
/// toolkit's writer would make every BMP 24 bits a pixel.
namespace PaletteBmp
{

/// Notes the colour table and bit depth of a palette BMP, given its whole file
/// (already checked, so its headers and table lie within it).
void Record(const std::vector<unsigned char>& bytes, FileRecord& record);

/// Writes the image with the recorded colour table, its entries in their order
/// and new colours appended, at the recorded depth or the least above it that
/// holds them. False, having written nothing, when the record has no table or
/// the image needs more than 256 colours; false too when the stream fails.
bool Write(const wxImage& image, const FileRecord& record, wxOutputStream& out);

} // namespace PaletteBmp
