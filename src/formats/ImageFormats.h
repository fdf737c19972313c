#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

/// The file formats the editor reads and writes, and what they share.
namespace ImageFormats
{

/// The colour of transparent cells, in the view and in every file read or written.
constexpr unsigned char TRANSPARENT_RED = 255;
constexpr unsigned char TRANSPARENT_GREEN = 0;
constexpr unsigned char TRANSPARENT_BLUE = 255;
inline constexpr unsigned char TRANSPARENT_RGB[3] = {TRANSPARENT_RED, TRANSPARENT_GREEN, TRANSPARENT_BLUE};

/// Takes the next piece of a file being written; false when it could not be stored.
using ByteSink = std::function<bool(const void* data, std::size_t size)>;

/// Larger files are not images anyone made by hand or with a tool; they are read no further.
constexpr std::int64_t MAX_FILE_BYTES = std::int64_t(512) << 20;

} // namespace ImageFormats
