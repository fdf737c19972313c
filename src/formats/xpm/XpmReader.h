#pragma once

#include <wx/image.h>

#include <cstdint>
#include <string>
#include <vector>

/// Reads XPM text the way X11 programs do (see XpmColourTable): any number of
/// characters per pixel, transparent pixels in the transparent colour.
/// Refuses, without reading past the text, anything malformed (see ScanXpm),
/// and fails when there is no memory for the image. The prints of the rows
/// read (XpmRowPrints) go into rowPrints when it is given.
bool ReadXpm(const std::string& text, wxImage& image, std::vector<std::uint64_t>* rowPrints = nullptr);
