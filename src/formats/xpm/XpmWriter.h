#pragma once

#include "formats/ImageFormats.h"

#include <wx/image.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

/// The image as XPM text that every XPM reader takes: colours only as
/// #RRGGBB, the transparent colour and every pixel less than half opaque as
/// None (XpmPixels), codes of printable characters
/// (never a space, quote or backslash), as few characters per pixel as the
/// colours allow. name, made a C name, becomes the C array's name.
std::string WriteXpm(const wxImage& image, const std::string& name);

/// The same text, handed to write a piece at a time; false as soon as write fails.
bool WriteXpm(const wxImage& image, const std::string& name, const ImageFormats::ByteSink& write);

/// The C array name for a file: its name without extension, then "_xpm", as C
/// programs that include XPM files expect.
std::string XpmArrayName(const wxString& path);

/// The name with every character that C does not allow in a name made "_",
/// and "xpm_" before it when it would start with a digit or be empty.
std::string XpmCName(const std::string& name);

/// The code numbered index among those of perPixel characters that the
/// writer uses, and how many there are (for long codes, just more than any
/// image has colours).
std::string XpmCode(std::size_t index, int perPixel);

/// A colour as a colour line gives it: None for the transparent one, else #RRGGBB of rgb (0xRRGGBB).
std::string XpmColourValue(std::uint32_t rgb, bool transparent);
std::size_t XpmCodeCount(int perPixel);
