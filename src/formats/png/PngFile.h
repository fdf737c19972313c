#pragma once

#include "formats/png/PngRecord.h"
#include "formats/ImageFormats.h"

#include <wx/image.h>

#include <cstddef>
#include <functional>

/// PNG through libpng itself, the format's reference library: the toolkit's
/// handler keeps neither a file's palette nor its ancillary chunks. The
/// pixels of the common forms are decoded directly (PngDirect), faster.
namespace PngFile
{

/// Ancillary data a file may carry in all, compressed as stored; a file with
/// more is refused rather than held in memory.
constexpr std::size_t MAX_ANCILLARY_BYTES = 64u << 20;

/// What holding a chunk costs besides its data, counted against the cap with
/// it: countless empty chunks are bounded as one large chunk is.
constexpr std::size_t CHUNK_COST = sizeof(PngChunk);

/// Decodes a whole PNG file into 8-bit RGB, with an alpha channel when the file
/// has transparency, and fills record with its colour type, bit depth, palette
/// and the ancillary chunks a save keeps. False for a file libpng refuses.
/// read fills the buffer with the file's next bytes and says whether there were as many.
bool Read(const std::function<bool(void*, std::size_t)>& read, wxImage& image, PngRecord& record);
bool Read(const unsigned char* bytes, std::size_t size, wxImage& image, PngRecord& record);

/// Read through libpng alone, never the direct decoder that Read takes for
/// the common forms: the reference that decoder is held to.
bool ReadWithLibpng(const unsigned char* bytes, std::size_t size, wxImage& image, PngRecord& record);

/// Encodes the image, whose transparent cells are either an alpha of 0 or the
/// transparent colour without an alpha channel. With a record of a PNG, the
/// file keeps its palette (new colours appended) or its grey form while the
/// pixels allow, and its chunks; otherwise it is RGB, with alpha when needed.
/// write takes the encoded bytes a piece at a time and says whether it stored them.
bool Write(const wxImage& image, const PngRecord* record, const ImageFormats::ByteSink& write);

} // namespace PngFile
