#pragma once

#include "canvas/formats/FileRecord.h"

#include <wx/image.h>

#include <cstddef>
#include <functional>
#include <string>

/// The image as XPM text that every XPM reader takes: colours only as
/// #RRGGBB, the image's mask colour as None, keys of printable characters
/// (never a space or quote), as few characters per pixel as the colours allow.
/// name becomes the C array's name.
std::string WriteXpm(const wxImage& image, const std::string& name, const XpmExtras& extras = XpmExtras());

/// Takes the next piece of the text; false when it could not be written.
using XpmSink = std::function<bool(const char* data, std::size_t size)>;

/// The same text, handed to write a piece at a time; false as soon as write
/// fails. With extras from the file the image came from, the text keeps its
/// hotspot (while inside the image), its extensions and the symbolic names of
/// the colours it still uses.
bool WriteXpm(const wxImage& image, const std::string& name, const XpmSink& write, const XpmExtras* extras = nullptr);

/// The C array name for a file: its name without extension, then "_xpm", as C
/// programs that include XPM files expect.
std::string XpmArrayName(const wxString& path);
