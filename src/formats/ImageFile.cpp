#include "formats/ImageFile.h"

#include "services/AtomicFile.h"
#include "formats/BmpFile.h"
#include "formats/BmpHeader.h"
#include "formats/HeaderCheck.h"
#include "formats/ImageFormats.h"
#include "formats/PngFile.h"
#include "formats/XpmReader.h"
#include "formats/XpmUpdate.h"
#include "formats/XpmWriter.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/palette.h>
#include <wx/wfstream.h>


#include <cstddef>
#include <string>
#include <vector>

namespace {

using ImageFormats::TRANSPARENT_BLUE;
using ImageFormats::TRANSPARENT_GREEN;
using ImageFormats::TRANSPARENT_RED;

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

// A reader that marks transparent pixels with some colour the image does not
// use (the toolkit's PNG reader does) has them repainted in ours.
void RecolourMask(wxImage& image)
{
    // Asking for the mask colour of an image without a mask makes the toolkit
    // count every colour of the image to find an unused one.
    if (!image.HasMask())
        return;
    const unsigned char r = image.GetMaskRed();
    const unsigned char g = image.GetMaskGreen();
    const unsigned char b = image.GetMaskBlue();
    if (r == TRANSPARENT_RED && g == TRANSPARENT_GREEN && b == TRANSPARENT_BLUE)
        return;
    unsigned char* pixel = image.GetData();
    for (size_t i = 0; i < PixelCount(image); ++i, pixel += 3)
    {
        if (pixel[0] == r && pixel[1] == g && pixel[2] == b)
            MakeTransparent(pixel);
    }
}

bool AlphaIsBinary(const wxImage& image)
{
    const unsigned char* alpha = image.GetAlpha();
    for (size_t i = 0; i < PixelCount(image); ++i)
    {
        if (alpha[i] != wxIMAGE_ALPHA_TRANSPARENT && alpha[i] != wxIMAGE_ALPHA_OPAQUE)
            return false;
    }
    return true;
}

// An alpha channel of only "transparent" and "opaque" is a mask in disguise
// (the PNG writer stores our mask that way): fold it into the transparent
// colour. A pixel this changes, a transparent one of another colour or an
// opaque one of the transparent colour, no longer has the file's low bytes.
void FoldBinaryAlpha(wxImage& image, PngLowBytes& lows)
{
    if (!image.HasAlpha() || !AlphaIsBinary(image))
        return;
    const unsigned char* alpha = image.GetAlpha();
    unsigned char* pixel = image.GetData();
    for (size_t i = 0; i < PixelCount(image); ++i, pixel += 3)
    {
        const bool transparent = alpha[i] == wxIMAGE_ALPHA_TRANSPARENT;
        if (transparent != ImageFormats::IsTransparentColour(pixel))
            lows.Repaint(i);
        if (transparent)
            MakeTransparent(pixel);
    }
    image.ClearAlpha();
}

bool Encode(wxImage& image, wxBitmapType type, const FileRecord* record, wxOutputStream& out)
{
    if (type == wxBITMAP_TYPE_XPM)
        return WriteXpm(image, XpmArrayName(image.GetOption(wxIMAGE_OPTION_FILENAME)),
                        [&out](const char* data, size_t size) { return out.WriteAll(data, size); });
    return type == wxBITMAP_TYPE_BMP ? BmpFile::Write(image, record, out) : image.SaveFile(out, type);
}

// One read for the whole file: a file stream would take it a few kilobytes a
// call, which costs more than the decoding for a large XPM.
template <class Bytes>
bool ReadWholeFile(const wxString& path, Bytes& bytes)
{
    wxFile file(path);
    const wxFileOffset length = file.IsOpened() ? file.Length() : -1;
    if (length < 0 || length > ImageFormats::MAX_FILE_BYTES)
        return false;
    bytes.resize(static_cast<size_t>(length));
    return file.Read(bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

bool LoadBmp(wxImage& image, const wxString& path, FileRecord& record)
{
    std::vector<unsigned char> bytes;
    BmpHeader header;
    return ReadWholeFile(path, bytes) && HeaderCheck::BmpIsSafe(bytes.data(), bytes.size(), header) &&
           BmpFile::Read(bytes, header, image, record);
}

// libpng allocates whatever a chunk's length claims before reading it. The
// file is decoded as it is read, so that its bytes never sit in memory beside
// the image, through a buffer: libpng reads a chunk's length, name, data and
// checksum apiece.
bool LoadPng(wxImage& image, const wxString& path, FileRecord& record)
{
    wxFile file(path);
    if (!file.IsOpened() || !HeaderCheck::PngIsSafe(file) || file.Seek(0) != 0)
        return false;
    wxFileInputStream stream(file);
    wxBufferedInputStream in(stream, 1 << 16);
    return PngFile::Read(
        [&in](void* out, std::size_t length) { return in.Read(out, length).LastRead() == length; }, image, record);
}

// The text is kept as read, for the next save to change only what the user changed.
bool LoadXpm(wxImage& image, const wxString& path, FileRecord& record)
{
    if (!ReadWholeFile(path, record.xpm.text) || !ReadXpm(record.xpm.text, image))
        return false;
    record.xpm.fileName = wxFileName(path).GetName().utf8_string();
    record.xpm.rowPrints = XpmRowPrints(image);
    return true;
}

// An XPM that was opened keeps its text: only what the image changed is
// written anew, and the array keeps its name under the same file name.
bool WriteKeptXpm(const wxImage& image, const wxString& path, XpmExtras& kept)
{
    const std::string fileName = wxFileName(path).GetName().utf8_string();
    std::string updated;
    if (!UpdateXpm(image, kept, fileName == kept.fileName ? std::string() : XpmArrayName(path), updated) ||
        !AtomicFile::Replace(std::string(path.fn_str()), updated.empty() ? kept.text : updated))
        return false;
    if (!updated.empty())
        kept.text = std::move(updated);
    kept.fileName = fileName;
    kept.rowPrints = XpmRowPrints(image);
    return true;
}

bool LoadAny(wxImage& image, const wxString& path, wxBitmapType type, FileRecord& record)
{
    switch (type)
    {
    case wxBITMAP_TYPE_BMP:
        return LoadBmp(image, path, record);
    case wxBITMAP_TYPE_PNG:
        return LoadPng(image, path, record);
    case wxBITMAP_TYPE_XPM:
        return LoadXpm(image, path, record);
    default:
        return image.LoadFile(path, type);
    }
}

} // namespace

namespace ImageFile
{

bool Read(wxImage& image, const wxString& path, wxBitmapType type, FileRecord* record)
{
    wxLogNull quiet;
    // The toolkit's readers assert and crash on a directory: only files are read.
    if (!wxFileName::FileExists(path))
        return false;
    FileRecord read;
    if (!LoadAny(image, path, type, read))
        return false;
    RecolourMask(image);
    FoldBinaryAlpha(image, read.pngLowBytes);
    if (record)
        *record = std::move(read);
    // A palette read from the file goes stale with the first new colour painted,
    // and the PNG writer mixes it up with the transparent colour: keep to RGB.
    image.SetPalette(wxPalette());
    image.SetMaskColour(TRANSPARENT_RED, TRANSPARENT_GREEN, TRANSPARENT_BLUE);
    return true;
}

bool HasPartialAlpha(const wxImage& image)
{
    return image.HasAlpha() && !AlphaIsBinary(image);
}

bool Write(wxImage& image, const wxString& path, wxBitmapType type, FileRecord* record)
{
    if (!image.IsOk())
        return false;
    wxLogNull quiet;
    image.SetMaskColour(TRANSPARENT_RED, TRANSPARENT_GREEN, TRANSPARENT_BLUE);
    if (type == wxBITMAP_TYPE_XPM && record && !record->xpm.text.empty())
        return WriteKeptXpm(image, path, record->xpm);
    // The XPM writer names its array after the file, as it does when given a name.
    image.SetOption(wxIMAGE_OPTION_FILENAME, path);
    const bool written = AtomicFile::Replace(std::string(path.fn_str()), [&](int descriptor) {
        if (type == wxBITMAP_TYPE_PNG)
        {
            return PngFile::Write(image, record, [descriptor](const void* data, std::size_t size) {
                return AtomicFile::WriteAll(descriptor, data, size);
            });
        }
        wxFile file(descriptor);
        wxFileOutputStream out(file);
        const bool saved = Encode(image, type, record, out) && out.GetLastError() == wxSTREAM_NO_ERROR;
        file.Detach();
        return saved;
    });
    return written;
}

} // namespace ImageFile
