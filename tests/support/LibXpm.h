#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <array>
#include <string>
#include <vector>

/// An XPM file as libXpm, the format's reference reader, reads it, with
/// colours resolved through X11's own colour database.
struct LibXpmImage
{
    bool read = false;
    bool coloursKnown = true;
    /// The first colour given neither as #RRGGBB nor as None, if any.
    std::string otherColour;
    int width = 0;
    int height = 0;
    std::vector<std::array<int, 4>> pixels;  // r, g, b, transparent
};

LibXpmImage ReadWithLibXpm(const wxString& path);

/// True when libXpm's own checker, cxpm, finds nothing wrong with the file.
bool CxpmAccepts(const wxString& path);

/// Fails the test unless cxpm takes the file and libXpm reads it with the
/// image's pixels, transparent ones as the transparent colour.
void ExpectLibXpmReads(const wxString& path, const wxImage& image);
