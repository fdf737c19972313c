#pragma once

#include <wx/image.h>

#include <string>

/// The image as XPM text that every XPM reader takes: colours only as
/// #RRGGBB, the image's mask colour as None, keys of printable characters
/// (never a space or quote), as few characters per pixel as the colours allow.
/// name becomes the C array's name.
std::string WriteXpm(const wxImage& image, const std::string& name);
