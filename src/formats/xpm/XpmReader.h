#pragma once

#include <wx/image.h>

#include <string>

/// Reads XPM text the way X11 programs do (see XpmColourTable): any number of
/// characters per pixel, transparent pixels in the transparent colour.
/// Refuses, without reading past the text, anything malformed (see ScanXpm).
bool ReadXpm(const std::string& text, wxImage& image);
