#pragma once

#include <wx/string.h>

#include <map>
#include <utility>

/// A pixel as read by a decoder that is not ours: red, green, blue, alpha.
struct Rgba
{
    int r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

/// Every pixel of an image file as ImageMagick reads it, at 8 or 16 bits a
/// sample; empty when it cannot. A file it cannot read is a test failure,
/// unless readable is given to say so.
std::map<std::pair<int, int>, Rgba> ReadWithImageMagick(const wxString& path, bool* readable = nullptr, int depth = 8);
