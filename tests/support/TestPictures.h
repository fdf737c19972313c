#pragma once

#include <wx/colour.h>
#include <wx/image.h>

/// A small picture with every kind of pixel: many colours, black, white, the
/// transparent (255, 0, 255) and a near-magenta that must stay opaque.
wxImage EveryKindOfPixel();

wxColour PixelOf(const wxImage& image, int x, int y);
