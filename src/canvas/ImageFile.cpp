#include "canvas/ImageFile.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>

namespace {

const unsigned char TRANSPARENT_RED = 255;
const unsigned char TRANSPARENT_GREEN = 0;
const unsigned char TRANSPARENT_BLUE = 255;

size_t PixelCount(const wxImage& image)
{
    return static_cast<size_t>(image.GetWidth()) * image.GetHeight();
}

void MakeTransparent(unsigned char* pixel)
{
    pixel[0] = TRANSPARENT_RED;
    pixel[1] = TRANSPARENT_GREEN;
    pixel[2] = TRANSPARENT_BLUE;
}

// The XPM and PNG readers mark transparent pixels with a colour the image does
// not use, not with ours; repaint them in ours.
void RecolourMask(wxImage& image)
{
    unsigned char r, g, b;
    if (!image.GetOrFindMaskColour(&r, &g, &b))
        return;
    if (r == TRANSPARENT_RED && g == TRANSPARENT_GREEN && b == TRANSPARENT_BLUE)
        return;
    unsigned char* pixel = image.GetData();
    for (size_t i = 0; i < PixelCount(image); ++i, pixel += 3)
    {
        if (pixel[0] == r && pixel[1] == g && pixel[2] == b)
            MakeTransparent(pixel);
    }
}

bool AlphaIsOnly(const wxImage& image, bool allowOpaque)
{
    const unsigned char* alpha = image.GetAlpha();
    for (size_t i = 0; i < PixelCount(image); ++i)
    {
        if (alpha[i] != wxIMAGE_ALPHA_TRANSPARENT && !(allowOpaque && alpha[i] == wxIMAGE_ALPHA_OPAQUE))
            return false;
    }
    return true;
}

// An alpha channel of only "transparent" and "opaque" is a mask in disguise
// (the PNG writer stores our mask that way): fold it into the transparent colour.
void FoldBinaryAlpha(wxImage& image)
{
    if (!image.HasAlpha() || !AlphaIsOnly(image, true))
        return;
    const unsigned char* alpha = image.GetAlpha();
    unsigned char* pixel = image.GetData();
    for (size_t i = 0; i < PixelCount(image); ++i, pixel += 3)
    {
        if (alpha[i] == wxIMAGE_ALPHA_TRANSPARENT)
            MakeTransparent(pixel);
    }
    image.ClearAlpha();
}

} // namespace

namespace ImageFile
{

bool Read(wxImage& image, const wxString& path, wxBitmapType type)
{
    wxLogNull quiet;
    // The toolkit's readers assert and crash on a directory: only files are read.
    if (!wxFileName::FileExists(path) || !image.LoadFile(path, type))
        return false;
    // A 32-bit BMP without an alpha mask carries an unused fourth byte, which
    // the toolkit reads as an alpha of zero everywhere: the picture is opaque.
    if (type == wxBITMAP_TYPE_BMP && image.HasAlpha() && AlphaIsOnly(image, false))
        image.ClearAlpha();
    RecolourMask(image);
    FoldBinaryAlpha(image);
    image.SetMaskColour(TRANSPARENT_RED, TRANSPARENT_GREEN, TRANSPARENT_BLUE);
    return true;
}

bool HasPartialAlpha(const wxImage& image)
{
    return image.HasAlpha() && !AlphaIsOnly(image, true);
}

bool Write(wxImage& image, const wxString& path, wxBitmapType type)
{
    if (!image.IsOk())
        return false;
    wxLogNull quiet;
    image.SetMaskColour(TRANSPARENT_RED, TRANSPARENT_GREEN, TRANSPARENT_BLUE);
    // The XPM writer names its array after the file, as it does when given a name.
    image.SetOption(wxIMAGE_OPTION_FILENAME, path);
    wxTempFileOutputStream out(path);
    if (!out.IsOk())
        return false;
    if (!image.SaveFile(out, type) || out.GetLastError() != wxSTREAM_NO_ERROR)
    {
        out.Discard();
        return false;
    }
    return out.Commit();
}

} // namespace ImageFile
