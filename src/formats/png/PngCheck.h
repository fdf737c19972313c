#pragma once

class wxFile;

/// The check a PNG file passes before any decoder sees it.
namespace PngCheck
{

/// A PNG file, read chunk header by chunk header: no chunk may claim more
/// bytes than the file has left, the ancillary chunks together no more than
/// PngFile::MAX_ANCILLARY_BYTES (each with its PngFile::CHUNK_COST), and the
/// image's declared size must fit HeaderCheck's limit.
bool IsSafe(wxFile& file);

} // namespace PngCheck
