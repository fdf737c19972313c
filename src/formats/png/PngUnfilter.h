#pragma once

#include <cstddef>

/// Undoing PNG's filters (see PngFilter) on lines of 8-bit samples, with
/// SSE2 where a pixel is 3 or 4 bytes: one pixel at a time in a register for
/// the filters that look left, Paeth included, 16 bytes at a time for Up.
namespace PngUnfilter
{

/// The room past a line's end that Line may read and write into (bytes of
/// the next line, or spare room): it moves whole registers.
constexpr std::size_t SLACK = 16;

/// Writes the line of length bytes whose filtered bytes are in, filtered with
/// type, into out; above is the line above as unfiltered, or zeros for the
/// first line. pixelBytes is 1, 3 or 4. out may lie before in in the same
/// buffer, as long as it ends before in's next line starts: every byte is
/// read before the bytes before it are written. False for a type that is none of
/// PNG's.
bool Line(unsigned type, const unsigned char* in, const unsigned char* above, unsigned char* out, std::size_t length,
          int pixelBytes);

} // namespace PngUnfilter
