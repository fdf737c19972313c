#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// Writes a PNG of one pixel with chunks of the given names and lengths before
/// its pixels. Their data is a hole in the file, zeros that take no disk, under
/// checksums that hold: a file of any size, made in no time, that a decoder
/// takes as it stands.
void WriteSparsePng(const wxString& path, const std::vector<std::pair<std::string, std::uint32_t>>& chunks);
