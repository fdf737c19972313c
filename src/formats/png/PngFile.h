#pragma once

#include "formats/png/PngRecord.h"

#include <wx/image.h>

#include <cstddef>
#include <functional>

/// PNG files read through libpng itself, the format's reference library (their
/// writing is PngWriter.h): the toolkit's handler keeps neither a file's
/// palette nor its ancillary chunks. The pixels of the common forms are
/// decoded directly (PngDirect), faster.
namespace PngFile
{

/// Decodes a whole PNG file into 8-bit RGB, with an alpha channel when the file
/// has transparency, and fills record with its colour type, bit depth, palette
/// and the ancillary chunks a save keeps. False for a file libpng refuses.
/// read fills the buffer with the file's next bytes and says whether there were as many.
bool Read(const std::function<bool(void*, std::size_t)>& read, wxImage& image, PngRecord& record);
bool Read(const unsigned char* bytes, std::size_t size, wxImage& image, PngRecord& record);

/// Read through libpng alone, never the direct decoder that Read takes for
/// the common forms: the reference that decoder is held to.
bool ReadWithLibpng(const unsigned char* bytes, std::size_t size, wxImage& image, PngRecord& record);

} // namespace PngFile
