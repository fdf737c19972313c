#include "formats/ImageFile.h"

#include "formats/ImageFormats.h"
#include "formats/ImagePixels.h"
#include "formats/LargeBuffer.h"
#include "formats/bmp/BmpFile.h"
#include "formats/png/PngCheck.h"
#include "formats/png/PngFile.h"
#include "formats/png/PngWriter.h"
#include "formats/xpm/XpmFileHandler.h"
#include "formats/xpm/XpmReader.h"
#include "formats/xpm/XpmUpdate.h"
#include "formats/xpm/XpmWriter.h"
#include "services/AtomicFile.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>


#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace {

using ImageFormats::TRANSPARENT_BLUE;
using ImageFormats::TRANSPARENT_GREEN;
using ImageFormats::TRANSPARENT_RED;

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
    const size_t count = ImagePixels::Count(image);
    for (size_t i = 0; i < count; ++i, pixel += 3)
    {
        if (pixel[0] == r && pixel[1] == g && pixel[2] == b)
            ImagePixels::MakeTransparent(pixel);
    }
}

bool AlphaIsBinary(const wxImage& image)
{
    const unsigned char* alpha = image.GetAlpha();
    const size_t count = ImagePixels::Count(image);
    for (size_t i = 0; i < count; ++i)
    {
        if (alpha[i] != wxIMAGE_ALPHA_TRANSPARENT && alpha[i] != wxIMAGE_ALPHA_OPAQUE)
            return false;
    }
    return true;
}

// An alpha channel of only "transparent" and "opaque" is a mask in disguise
// (a PNG's colour key reads as one, and a new image's transparent cells are
// saved to PNG as one): fold it into the transparent colour. A pixel this
// changes, a transparent one of another colour or an opaque one of the
// transparent colour, no longer has the file's low bytes.
void FoldBinaryAlpha(wxImage& image, PngLowBytes& lows)
{
    if (!image.HasAlpha() || !AlphaIsBinary(image))
        return;
    const unsigned char* alpha = image.GetAlpha();
    unsigned char* pixel = image.GetData();
    const size_t count = ImagePixels::Count(image);
    for (size_t i = 0; i < count; ++i, pixel += 3)
    {
        const bool transparent = alpha[i] == wxIMAGE_ALPHA_TRANSPARENT;
        if (transparent != ImagePixels::IsTransparentColour(pixel))
            lows.Repaint(i);
        if (transparent)
            ImagePixels::MakeTransparent(pixel);
    }
    image.ClearAlpha();
}

// One read for the whole file, into huge pages: a file stream would take it a
// few kilobytes a call, and small pages a fault each, which both cost more
// than the decoding of a large XPM.
template <class Bytes>
bool ReadWholeFile(const wxString& path, Bytes& bytes)
{
    wxFile file(path);
    const wxFileOffset length = file.IsOpened() ? file.Length() : -1;
    if (length < 0 || length > ImageFormats::MAX_FILE_BYTES)
        return false;
    bytes.reserve(static_cast<size_t>(length));
    LargeBuffer::AskHugePages(bytes.data(), bytes.capacity());
    bytes.resize(static_cast<size_t>(length));
    return file.Read(bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

bool LoadBmp(wxImage& image, const wxString& path, FileRecord& record)
{
    wxFile file(path);
    return file.IsOpened() && BmpFile::Read(file, image, record.bmp);
}

// libpng allocates whatever a chunk's length claims before reading it. The
// file is decoded as it is read, through a buffer, since libpng reads a
// chunk's length, name, data and checksum apiece: only the image data of the
// forms decoded directly is gathered whole, bounded by what its lines need.
bool LoadPng(wxImage& image, const wxString& path, FileRecord& record)
{
    wxFile file(path);
    if (!file.IsOpened() || !PngCheck::IsSafe(file) || file.Seek(0) != 0)
        return false;
    wxFileInputStream stream(file);
    wxBufferedInputStream in(stream, 1 << 16);
    return PngFile::Read(
        [&in](void* out, std::size_t length) { return in.Read(out, length).LastRead() == length; }, image, record.png);
}

// The text is kept as read, for the next save to change only what the user changed.
bool LoadXpm(wxImage& image, const wxString& path, FileRecord& record)
{
    if (!ReadWholeFile(path, record.xpm.text) || !ReadXpm(record.xpm.text, image, &record.xpm.rowPrints))
        return false;
    record.xpm.fileName = wxFileName(path).GetName().utf8_string();
    return true;
}

/// Replaces the file (AtomicFile::Replace) with what encode hands its sink.
bool ReplaceFile(const wxString& path, const std::function<bool(const ImageFormats::ByteSink&)>& encode)
{
    return AtomicFile::Replace(std::string(path.fn_str()), [&encode](int descriptor) {
        return encode(
            [descriptor](const void* data, std::size_t size) { return AtomicFile::WriteAll(descriptor, data, size); });
    });
}

bool SaveBmp(const wxImage& image, const wxString& path, FileRecord* record)
{
    return ReplaceFile(path, [&](const ImageFormats::ByteSink& write) { return BmpFile::Write(image, record ? &record->bmp : nullptr, write); });
}

bool SavePng(const wxImage& image, const wxString& path, FileRecord* record)
{
    return ReplaceFile(path, [&](const ImageFormats::ByteSink& write) { return PngFile::Write(image, record ? &record->png : nullptr, write); });
}

// An XPM that was opened keeps its text: only what the image changed is
// written anew, and the array keeps its name under the same file name.
bool WriteKeptXpm(const wxImage& image, const wxString& path, XpmRecord& kept)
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

bool SaveXpm(const wxImage& image, const wxString& path, FileRecord* record)
{
    if (record && !record->xpm.text.empty())
        return WriteKeptXpm(image, path, record->xpm);
    return ReplaceFile(path,
                       [&](const ImageFormats::ByteSink& write) { return WriteXpm(image, XpmArrayName(path), write); });
}

// The toolkit registers its BMP handler by itself, and logs a debug line for
// every handler added twice: only the missing ones are added.
void AddHandlerOnce(wxImageHandler* handler)
{
    if (wxImage::FindHandler(handler->GetType()))
        delete handler;
    else
        wxImage::AddHandler(handler);
}

bool ReadWith(const ImageCodec& codec, wxImage& image, const wxString& path, FileRecord* record)
{
    FileRecord read;
    if (!codec.read(image, path, read))
        return false;
    RecolourMask(image);
    FoldBinaryAlpha(image, read.png.lowBytes);
    if (record)
        *record = std::move(read);
    image.SetMaskColour(TRANSPARENT_RED, TRANSPARENT_GREEN, TRANSPARENT_BLUE);
    return true;
}

} // namespace

namespace ImageFile
{

const std::vector<ImageCodec>& Codecs()
{
    static const std::vector<ImageCodec> codecs = {
        {"xpm", wxTRANSLATE("XPM Files"), wxBITMAP_TYPE_XPM, LoadXpm, SaveXpm},
        {"bmp", wxTRANSLATE("BMP Files"), wxBITMAP_TYPE_BMP, LoadBmp, SaveBmp},
        {"png", wxTRANSLATE("PNG Files"), wxBITMAP_TYPE_PNG, LoadPng, SavePng},
    };
    return codecs;
}

void RegisterImageHandlers()
{
    AddHandlerOnce(new wxBMPHandler);
    AddHandlerOnce(new wxPNGHandler);
    AddHandlerOnce(new wxJPEGHandler);
    AddHandlerOnce(new XpmFileHandler);
}

const ImageCodec* FindCodec(wxBitmapType type)
{
    for (const ImageCodec& codec : Codecs())
    {
        if (codec.type == type)
            return &codec;
    }
    return nullptr;
}

bool Read(wxImage& image, const wxString& path, wxBitmapType type, FileRecord* record)
{
    wxLogNull quiet;
    const ImageCodec* codec = FindCodec(type);
    // The toolkit's readers assert and crash on a directory: only files are read.
    if (!codec || !wxFileName::FileExists(path))
        return false;
    try
    {
        return ReadWith(*codec, image, path, record);
    }
    catch (const std::bad_alloc&)
    {
        // Short of memory, an open fails as one of a damaged file does.
        image.Destroy();
        return false;
    }
}

bool HasPartialAlpha(const wxImage& image)
{
    return image.HasAlpha() && !AlphaIsBinary(image);
}

bool Write(const wxImage& image, const wxString& path, wxBitmapType type, FileRecord* record)
{
    const ImageCodec* codec = FindCodec(type);
    if (!codec || !image.IsOk())
        return false;
    wxLogNull quiet;
    try
    {
        return codec->write(image, path, record);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

} // namespace ImageFile

wxString ImageFileFilter()
{
    wxString filter;
    for (const ImageCodec& format : ImageFile::Codecs())
    {
        filter += filter.empty() ? "" : "|";
        filter += wxString::Format("%s(*.%s)|*.%s", wxGetTranslation(format.label), format.extension, format.extension);
    }
    return filter;
}

// Anything that is not BMP or PNG is read and written as XPM, the editor's own format.
wxBitmapType ImageTypeFromExtension(const wxString& path)
{
    const wxString extension = wxFileName(path, wxPATH_NATIVE).GetExt();
    for (const ImageCodec& format : ImageFile::Codecs())
    {
        if (extension.CmpNoCase(format.extension) == 0)
            return format.type;
    }
    return wxBITMAP_TYPE_XPM;
}
