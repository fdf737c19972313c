#pragma once

#include "formats/bmp/BmpRecord.h"
#include "formats/ImageFormats.h"

#include <wx/image.h>

#include <vector>

class wxFile;

/// Reading and writing BMPs. The toolkit's decoder refuses bit fields after
/// the 40-byte header, drops an alpha channel and reads past a short colour
/// table, and its writer makes every BMP 24 bits a pixel with the shortest
/// header, which loses a colour table, an alpha channel and a colour space:
/// all but run-length encoded pixels are read here, and all are written here.
namespace BmpFile
{

/// Decodes the file, if it passes BmpCheck, and notes in record the
/// resolution, the colour table and depth of a palette BMP, and the colour
/// space (and any embedded or linked profile) of a header of 108 bytes or
/// more. Only run-length encoded files are read whole; other rows go from the
/// file straight into the image. False, the image then undefined, for a file
/// refused or short, or when there is no memory for the image.
bool Read(wxFile& file, wxImage& image, BmpRecord& record);

/// Writes the image: with an alpha channel as 32 bits a pixel with an alpha
/// field; with a recorded colour table that still holds every colour (new ones
/// appended) at the recorded depth or the least above it that holds them;
/// otherwise 24 bits a pixel. A recorded colour space and profile go with it.
bool Write(const wxImage& image, const BmpRecord* record, const ImageFormats::ByteSink& write);

} // namespace BmpFile
