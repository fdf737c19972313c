#pragma once

#include "canvas/formats/FileRecord.h"

#include <wx/image.h>

#include <string>

/// Reads XPM text the way X11 programs do: any number of characters per
/// pixel, colours by the visual key (c, then g, g4, m; s only alone), values
/// in #RGB to #RRRRGGGGBBBB or as X11 colour names, "None" as transparent,
/// which comes out in the transparent colour. Refuses, without reading past the text,
/// anything malformed. The hotspot, extensions and symbolic colour names go
/// into extras when given.
bool ReadXpm(const std::string& text, wxImage& image, XpmExtras* extras = nullptr);

/// An X11 colour: "#" with 3, 6, 9 or 12 hex digits, or a name from X11's colour
/// database (letter case and spaces ignored).
bool ParseX11Colour(const std::string& value, unsigned char rgb[3]);
