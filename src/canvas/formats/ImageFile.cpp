#include "canvas/formats/ImageFile.h"

#include "canvas/formats/AtomicFile.h"
#include "canvas/formats/BmpFile.h"
#include "canvas/formats/BmpLayout.h"
#include "canvas/formats/HeaderCheck.h"
#include "canvas/formats/ImageFormats.h"
#include "canvas/formats/ImagePixels.h"
#include "canvas/formats/PngFile.h"
#include "canvas/formats/XpmReader.h"
#include "canvas/formats/XpmUpdate.h"
#include "canvas/formats/XpmWriter.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/palette.h>
#include <wx/wfstream.h>


#include <cstddef>
#include <cstdint>
#include <cstring>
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
// (the PNG writer stores our mask that way): fold it into the transparent
// colour. A pixel this changes, a transparent one of another colour or an
// opaque one of the transparent colour, no longer has the file's low bytes.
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

std::uint32_t Field(const std::vector<unsigned char>& bytes, size_t at, int size)
{
    return BmpLayout::LittleEndian(bytes.data() + at, size);
}

void PadShortPalette(std::vector<unsigned char>& bytes, unsigned bitCount)
{
    const size_t used = Field(bytes, BmpLayout::COLOURS_USED, 4);
    const size_t paletteEnd = BmpLayout::INFO_SIZE + Field(bytes, BmpLayout::INFO_SIZE, 4) + used * 4;
    if (bitCount < 1 || bitCount > 8 || used == 0 || used >= (1u << bitCount) || paletteEnd > bytes.size())
        return;
    const unsigned padding = ((1u << bitCount) - static_cast<unsigned>(used)) * 4;
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(paletteEnd), padding, 0);
    BmpLayout::StoreLittleEndian(&bytes[BmpLayout::COLOURS_USED], 1u << bitCount);
    const std::uint32_t pixelsAt = Field(bytes, BmpLayout::PIXEL_OFFSET, 4);
    if (pixelsAt >= paletteEnd)
        BmpLayout::StoreLittleEndian(&bytes[BmpLayout::PIXEL_OFFSET], pixelsAt + padding);
}

/// Where in a pixel's little-endian bytes each channel lies; alpha -1 for none.
struct ChannelBytes
{
    int red;
    int green;
    int blue;
    int alpha;
};

constexpr ChannelBytes PLAIN_24_BITS = {2, 1, 0, -1};

/// The byte a mask covers whole, or -1.
int ByteOfMask(std::uint32_t mask)
{
    for (int byte = 0; byte < 4; ++byte)
    {
        if (mask == 0xFFu << (8 * byte))
            return byte;
    }
    return -1;
}

// 32 bits a pixel with bit fields that give each channel, alpha included, a
// byte of its own, in any order (ARGB and RGBA are both written): the
// toolkit's decoder reads such a file without its alpha.
bool ByteAlphaFields(const std::vector<unsigned char>& bytes, unsigned bitCount, unsigned compression,
                     ChannelBytes& channels)
{
    if (bitCount != 32 || compression != BmpLayout::BI_BITFIELDS ||
        Field(bytes, BmpLayout::INFO_SIZE, 4) < BmpLayout::ALPHA_HEADER_SIZE)
        return false;
    channels = {ByteOfMask(Field(bytes, BmpLayout::RED_MASK, 4)), ByteOfMask(Field(bytes, BmpLayout::GREEN_MASK, 4)),
                ByteOfMask(Field(bytes, BmpLayout::BLUE_MASK, 4)), ByteOfMask(Field(bytes, BmpLayout::ALPHA_MASK, 4))};
    const int bytesCovered[] = {channels.red, channels.green, channels.blue, channels.alpha};
    int covered = 0;
    for (const int byte : bytesCovered)
        covered |= byte < 0 ? 0 : 1 << byte;
    return covered == 0xF;
}

/// The uncompressed pixel rows of a checked BMP, so that every row lies
/// within the file; stored bottom row first unless the height is negative.
struct StoredRows
{
    StoredRows(const std::vector<unsigned char>& bytes, unsigned bitCount)
        : width(static_cast<std::int32_t>(Field(bytes, BmpLayout::WIDTH, 4))),
          storedHeight(static_cast<std::int32_t>(Field(bytes, BmpLayout::HEIGHT, 4))),
          height(storedHeight < 0 ? -storedHeight : storedHeight),
          rowBytes(BmpLayout::RowBytes(static_cast<std::uint64_t>(width), bitCount)),
          first(bytes.data() + Field(bytes, BmpLayout::PIXEL_OFFSET, 4))
    {
    }
    /// Row y counted from the top.
    const unsigned char* Row(int y) const
    {
        return first + rowBytes * static_cast<std::size_t>(storedHeight < 0 ? y : height - 1 - y);
    }

    const int width;
    const std::int32_t storedHeight;
    const int height;
    const std::size_t rowBytes;
    const unsigned char* const first;
};

// The commonest BMPs, 24 bits a pixel stored plainly and 32 bits with byte
// fields, are decoded here: the toolkit's decoder takes several times as long,
// a byte at a time, and drops the alpha of the second kind. The header has
// been checked, so every row lies within the file.
void DecodeByteBmp(const std::vector<unsigned char>& bytes, wxImage& image, int bytesPerPixel,
                   const ChannelBytes& channels)
{
    const StoredRows rows(bytes, bytesPerPixel * 8);
    image.Create(rows.width, rows.height, false);
    if (channels.alpha >= 0)
        image.SetAlpha();
    unsigned char* out = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < rows.height; ++y)
    {
        const unsigned char* in = rows.Row(y);
        for (int x = 0; x < rows.width; ++x, in += bytesPerPixel, out += 3)
        {
            out[0] = in[channels.red];
            out[1] = in[channels.green];
            out[2] = in[channels.blue];
            if (alpha)
                *alpha++ = in[channels.alpha];
        }
    }
}

// Palette BMPs stored plainly are decoded here too: the toolkit's decoder
// refuses one taller than 32767 rows unless it is stored top-down, so it could
// not open what a save of a tall one writes. An entry past the table is black,
// as other readers show it.
void DecodeIndexedBmp(const std::vector<unsigned char>& bytes, const FileRecord& record, wxImage& image)
{
    const int depth = record.bmpBitCount;
    const StoredRows rows(bytes, depth);
    image.Create(rows.width, rows.height, true);
    unsigned char* out = image.GetData();
    for (int y = 0; y < rows.height; ++y)
    {
        const unsigned char* in = rows.Row(y);
        for (int x = 0; x < rows.width; ++x, out += 3)
        {
            const int bit = x * depth;
            const unsigned entry = (in[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
            if (entry < record.palette.size())
                std::memcpy(out, record.palette[entry].data(), 3);
        }
    }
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

// Faults of the toolkit's BMP reader are put right from the file's header:
// - it looks up palette indices without checking them against a palette
//   shorter than the bit depth allows, reading past its table; a short palette
//   is padded with black to full length before reading, which is what other
//   readers show for such pixels;
// - in a 32-bit BMP stored plainly (BI_RGB) the fourth byte of a pixel is
//   unused, often zero or junk, yet it reads it as alpha; only a BMP with bit
//   fields can carry a real alpha channel, and that one it drops (see
//   DecodeByteBmp).
bool LoadBmp(wxImage& image, const wxString& path, FileRecord& record)
{
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    // The toolkit's decoder writes past its buffer on a bad RLE run.
    if (!HeaderCheck::BmpIsSafe(bytes.data(), bytes.size()))
        return false;
    BmpFile::Record(bytes, record);
    // The old OS/2 header has neither a palette count nor compression.
    const bool infoHeader = bytes.size() >= BmpLayout::INFO_HEADER_END &&
                            Field(bytes, BmpLayout::INFO_SIZE, 4) >= BmpLayout::INFO_HEADER_SIZE;
    const unsigned bitCount = infoHeader ? Field(bytes, BmpLayout::BIT_COUNT, 2) : 0;
    const unsigned compression = infoHeader ? Field(bytes, BmpLayout::COMPRESSION, 4) : BmpLayout::BI_RGB;
    if (infoHeader && bitCount == 24 && compression == BmpLayout::BI_RGB)
    {
        DecodeByteBmp(bytes, image, 3, PLAIN_24_BITS);
        return true;
    }
    if (infoHeader && record.bmpBitCount != 0 && compression == BmpLayout::BI_RGB)
    {
        DecodeIndexedBmp(bytes, record, image);
        return true;
    }
    ChannelBytes channels;
    if (infoHeader && ByteAlphaFields(bytes, bitCount, compression, channels))
    {
        DecodeByteBmp(bytes, image, 4, channels);
        return true;
    }
    if (infoHeader)
        PadShortPalette(bytes, bitCount);
    wxMemoryInputStream in(bytes.data(), bytes.size());
    if (!image.LoadFile(in, wxBITMAP_TYPE_BMP))
        return false;
    if (image.HasAlpha() && infoHeader && bitCount == 32 && compression == BmpLayout::BI_RGB)
        image.ClearAlpha();
    return true;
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

/// Replaces the file (AtomicFile::Replace) with what encode hands its sink.
bool ReplaceFile(const wxString& path, const std::function<bool(const ImageFormats::ByteSink&)>& encode)
{
    return AtomicFile::Replace(std::string(path.fn_str()), [&encode](int descriptor) {
        return encode(
            [descriptor](const void* data, std::size_t size) { return AtomicFile::WriteAll(descriptor, data, size); });
    });
}

bool SaveBmp(const wxImage& image, const wxString& path, const std::string&, FileRecord* record)
{
    return ReplaceFile(path, [&](const ImageFormats::ByteSink& write) { return BmpFile::Write(image, record, write); });
}

bool SavePng(const wxImage& image, const wxString& path, const std::string&, FileRecord* record)
{
    return ReplaceFile(path, [&](const ImageFormats::ByteSink& write) { return PngFile::Write(image, record, write); });
}

// An XPM that was opened keeps its text: only what the image changed is
// written anew, and the array keeps its name under the same file name.
bool WriteKeptXpm(const wxImage& image, const wxString& path, const std::string& arrayName, XpmExtras& kept)
{
    const std::string fileName = wxFileName(path).GetName().utf8_string();
    std::string updated;
    if (!UpdateXpm(image, kept, fileName == kept.fileName ? std::string() : arrayName, updated) ||
        !AtomicFile::Replace(std::string(path.fn_str()), updated.empty() ? kept.text : updated))
        return false;
    if (!updated.empty())
        kept.text = std::move(updated);
    kept.fileName = fileName;
    kept.rowPrints = XpmRowPrints(image);
    return true;
}

bool SaveXpm(const wxImage& image, const wxString& path, const std::string& arrayName, FileRecord* record)
{
    if (record && !record->xpm.text.empty())
        return WriteKeptXpm(image, path, arrayName, record->xpm);
    return ReplaceFile(path, [&](const ImageFormats::ByteSink& write) {
        return WriteXpm(image, arrayName, [&write](const char* data, size_t size) { return write(data, size); });
    });
}

} // namespace

namespace ImageFile
{

const std::vector<ImageCodec>& Codecs()
{
    static const std::vector<ImageCodec> codecs = {
        {"xpm", "XPM Files", wxBITMAP_TYPE_XPM, LoadXpm, SaveXpm},
        {"bmp", "BMP Files", wxBITMAP_TYPE_BMP, LoadBmp, SaveBmp},
        {"png", "PNG Files", wxBITMAP_TYPE_PNG, LoadPng, SavePng},
    };
    return codecs;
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
    FileRecord read;
    if (!codec->read(image, path, read))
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

bool Write(const wxImage& image, const wxString& path, wxBitmapType type, FileRecord* record)
{
    const ImageCodec* codec = FindCodec(type);
    if (!codec || !image.IsOk())
        return false;
    wxLogNull quiet;
    return codec->write(image, path, XpmArrayName(path), record);
}

} // namespace ImageFile
