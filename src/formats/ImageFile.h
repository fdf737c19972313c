#pragma once

#include "formats/bmp/BmpRecord.h"
#include "formats/png/PngRecord.h"
#include "formats/xpm/XpmRecord.h"

#include <wx/image.h>

#include <vector>

/// What an opened file held besides its pixels, so that a save changes only
/// what the user changed: the record of its format's own type; the others
/// stay empty. Empty for an image that came from no file.
struct FileRecord
{
    PngRecord png;
    BmpRecord bmp;
    XpmRecord xpm;
};

/// A format the editor reads and writes: its extension and label as the file
/// dialogs offer it, its type, and how its files are read and written.
struct ImageCodec
{
    const char* extension;
    const char* label;
    wxBitmapType type;
    /// Reads the file into image, and what it held besides its pixels into record.
    bool (*read)(wxImage& image, const wxString& path, FileRecord& record);
    /// Replaces the file with the image (an XPM's array named after the file).
    /// A record of the file the image came from keeps what the format can
    /// keep, and holds afterwards what a next save keeps.
    bool (*write)(const wxImage& image, const wxString& path, FileRecord* record);
};

/// Reading and writing the edited image so that no pixel is lost: each format
/// through its codec, with the transparent colour made one and failed writes
/// leaving the old file, here.
namespace ImageFile
{

/// Every format, in the order the file dialogs offer them.
const std::vector<ImageCodec>& Codecs();

/// Registers the image handlers that every load and save of the process goes through.
void RegisterImageHandlers();

/// The codec of that type; null for a type the editor neither reads nor writes.
const ImageCodec* FindCodec(wxBitmapType type);

/// Reads the file into image. Transparent pixels come out in the transparent colour
/// whatever colour the handler picked for them, and an alpha channel that only
/// says "transparent" or "opaque" becomes that colour too. On failure the image
/// holds whatever the handler left. What the file held besides its pixels goes
/// into record when one is given. Nothing is logged; false for a type that
/// has no codec.
bool Read(wxImage& image, const wxString& path, wxBitmapType type, FileRecord* record = nullptr);

/// True when the image keeps an alpha channel with values between transparent and opaque.
bool HasPartialAlpha(const wxImage& image);

/// Writes the image, leaving it as it is, with ImageFormats' transparent
/// colour as its transparent pixels whatever its mask (a BMP with an alpha
/// channel as 32 bits a pixel with an alpha field; an XPM, which holds no
/// partial alpha, with each pixel less than half opaque as None, XpmPixels),
/// replacing the file atomically (AtomicFile::Replace): a failed write leaves
/// any earlier file as it was. An XPM's array is named after the file (XpmArrayName). A record of
/// the file the image came from keeps what the format can keep of it (see
/// PngFile::Write); an XPM that was opened keeps its text but for what the
/// image changed (see UpdateXpm), and the record then holds the text written.
/// Nothing is logged; false for a type that has no codec.
bool Write(const wxImage& image, const wxString& path, wxBitmapType type, FileRecord* record = nullptr);

} // namespace ImageFile

/// The file-type filter of the Open and Save As dialogs, XPM first.
wxString ImageFileFilter();

/// BMP or PNG by the file name's extension (any letter case); everything else is XPM.
wxBitmapType ImageTypeFromExtension(const wxString& path);
