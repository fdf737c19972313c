#pragma once

#include "formats/FileRecord.h"

#include <wx/image.h>

/// Reading and writing the edited image so that no pixel is lost: the
/// toolkit's handlers are used, with what they get wrong about transparency
/// and failed writes put right here.
namespace ImageFile
{

/// Reads the file into image. Transparent pixels come out in the transparent colour
/// whatever colour the handler picked for them, and an alpha channel that only
/// says "transparent" or "opaque" becomes that colour too. On failure the image
/// holds whatever the handler left. What the file held besides its pixels goes
/// into record when one is given. Nothing is logged.
bool Read(wxImage& image, const wxString& path, wxBitmapType type, FileRecord* record = nullptr);

/// True when the image keeps an alpha channel with values between transparent and opaque.
bool HasPartialAlpha(const wxImage& image);

/// Writes the image with ImageFormats' transparent colour as its own (a BMP
/// with an alpha channel as 32 bits a pixel with an alpha field), replacing
/// the file atomically (AtomicFile::Replace): a failed write leaves any earlier
/// file as it was. A record of the file the image came from keeps what the
/// format can keep of it (see PngFile::Write); an XPM that was opened keeps
/// its text but for what the image changed (see UpdateXpm), and the record
/// then holds the text written. Nothing is logged.
bool Write(wxImage& image, const wxString& path, wxBitmapType type, FileRecord* record = nullptr);

} // namespace ImageFile
