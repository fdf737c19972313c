#pragma once

#include <wx/image.h>

/// How closely two images must agree.
enum class PixelMatch
{
    /// The same size and colours, and an alpha channel in both or in neither, the same in both.
    Exact,
    /// The same size and alpha as the editor sees them (ImagePixels::RgbaView):
    /// without an alpha channel the transparent colour is transparent and any
    /// other opaque. The colour of a fully transparent pixel is free, as nobody
    /// sees it.
    AsSeen,
};

/// Whether the two images hold the same pixels. Needs nothing of the toolkit
/// but its images, and of the program but the formats, so that the fuzz
/// targets share it.
bool SamePixels(const wxImage& a, const wxImage& b, PixelMatch match);
