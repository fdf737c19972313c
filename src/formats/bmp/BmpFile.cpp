#include "formats/bmp/BmpFile.h"

#include "formats/bmp/BmpCheck.h"
#include "formats/bmp/BmpHeader.h"
#include "formats/bmp/BmpLayout.h"
#include "formats/bmp/GrowingPalette.h"
#include "formats/ImagePixels.h"
#include "formats/LargeBuffer.h"
#include "formats/PackedBits.h"

#include <wx/file.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

using namespace BmpLayout;
using Rgb = std::array<std::uint8_t, 3>;

/// How the pixels are stored: bits a pixel and, up to 8, the table with the
/// entry of each pixel.
struct Layout
{
    int depth = 24;
    GrowingPalette palette{{}};
    LargeBuffer::Bytes entries;
};

/// The recorded table with the image's new colours appended, and each pixel's
/// entry; false when more than 256 entries would be needed. The entries are
/// kept, a byte a pixel, so that every pixel is looked up once.
bool MapColours(const wxImage& image, const BmpRecord& record, Layout& layout)
{
    std::vector<std::uint32_t> recorded;
    for (const auto& entry : record.palette)
        recorded.push_back(ImagePixels::PackedRgb(entry.data()));
    layout.palette = GrowingPalette(std::move(recorded));
    GrowingPalette& palette = layout.palette;
    const std::size_t count = ImagePixels::Count(image);
    layout.entries = LargeBuffer::Allocate(count);
    unsigned char* const entries = layout.entries.get();
    // Saved another way, the file would lose its table: the save fails instead.
    if (!entries && count > 0)
        throw std::bad_alloc();
    const unsigned char* const pixels = image.GetData();
    const auto map = [&palette, entries](std::size_t i, std::uint32_t colour) {
        std::size_t entry = palette.Find(colour);
        if (entry == GrowingPalette::NONE && (entry = palette.Append(colour)) == GrowingPalette::NONE)
            return false;
        entries[i] = static_cast<unsigned char>(entry);
        return true;
    };
    // A pixel's colour is read as a whole word, but for the last one, whose
    // word would end past the image.
    for (std::size_t i = 0; i + 1 < count; ++i)
    {
        std::uint32_t word;
        std::memcpy(&word, pixels + 3 * i, 4);
        if (!map(i, __builtin_bswap32(word) >> 8))
            return false;
    }
    return count == 0 || map(count - 1, ImagePixels::PackedRgb(pixels + 3 * (count - 1)));
}

Layout LayoutFor(const wxImage& image, const BmpRecord* record)
{
    Layout layout;
    if (image.HasAlpha())
    {
        layout.depth = 32;
        return layout;
    }
    if (!record || record->bitCount == 0 || record->palette.empty() || !MapColours(image, *record, layout))
        return Layout();
    layout.depth = ImagePixels::PaletteDepth(layout.palette.Entries().size(), record->bitCount, {1, 4, 8});
    return layout;
}

/// The file header, the information header (40 bytes, 108 for alpha, or the
/// file's own longer one) and the colour table.
std::vector<unsigned char> Headers(const wxImage& image, const BmpRecord* record, const Layout& layout)
{
    const std::vector<unsigned char> noTail;
    const std::vector<unsigned char>& tail = record ? record->headerTail : noTail;
    const std::vector<unsigned char>& profile = record ? record->profile : noTail;
    const std::uint32_t infoSize =
        !tail.empty() ? INFO_HEADER_SIZE + static_cast<std::uint32_t>(tail.size())
                      : layout.depth == 32 ? V4_HEADER_SIZE : INFO_HEADER_SIZE;
    const std::vector<std::uint32_t>& table = layout.palette.Entries();
    const std::size_t pixelsAt = INFO_SIZE + infoSize + 4 * table.size();
    const std::size_t pixelBytes = RowBytes(image.GetWidth(), layout.depth) * image.GetHeight();
    std::vector<unsigned char> headers(pixelsAt, 0);
    std::copy(tail.begin(), tail.end(), headers.begin() + INFO_HEADER_END);
    headers[0] = 'B';
    headers[1] = 'M';
    const bool alpha = layout.depth == 32;
    const struct
    {
        std::size_t at;
        std::uint32_t value;
        int size;
    } fields[] = {
        {FILE_SIZE, static_cast<std::uint32_t>(pixelsAt + pixelBytes + profile.size()), 4},
        {PIXEL_OFFSET, static_cast<std::uint32_t>(pixelsAt), 4}, {INFO_SIZE, infoSize, 4},
        {WIDTH, static_cast<std::uint32_t>(image.GetWidth()), 4},
        {HEIGHT, static_cast<std::uint32_t>(image.GetHeight()), 4}, {PLANES, 1, 2},
        {BIT_COUNT, static_cast<std::uint32_t>(layout.depth), 2}, {COMPRESSION, alpha ? BI_BITFIELDS : BI_RGB, 4},
        {IMAGE_BYTES, static_cast<std::uint32_t>(pixelBytes), 4},
        {COLOURS_USED, static_cast<std::uint32_t>(table.size()), 4},
        {PIXELS_PER_METRE_X, record ? record->pixelsPerMetre[0] : 0, 4},
        {PIXELS_PER_METRE_Y, record ? record->pixelsPerMetre[1] : 0, 4},
    };
    for (const auto& field : fields)
        StoreLittleEndian(&headers[field.at], field.value, field.size);
    if (alpha)
    {
        const std::uint32_t masks[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        for (int i = 0; i < 4; ++i)
            StoreLittleEndian(&headers[RED_MASK + 4 * i], masks[i]);
        if (tail.empty())
            StoreLittleEndian(&headers[COLOUR_SPACE], LCS_SRGB);
    }
    // The profile lies where this file puts it, or nowhere.
    if (infoSize >= V5_HEADER_SIZE)
    {
        const std::size_t profileAt = profile.empty() ? 0 : pixelsAt + pixelBytes - INFO_SIZE;
        StoreLittleEndian(&headers[PROFILE_DATA], static_cast<std::uint32_t>(profileAt));
        StoreLittleEndian(&headers[PROFILE_SIZE], static_cast<std::uint32_t>(profile.size()));
    }
    // A table's entries are blue, green, red and a reserved zero.
    for (std::size_t i = 0; i < table.size(); ++i)
        StoreLittleEndian(&headers[INFO_SIZE + infoSize + 4 * i], table[i], 3);
    return headers;
}

/// One stored row: blue, green, red (and alpha) a pixel, or packed entries.
void StoreRow(const wxImage& image, const Layout& layout, int y, std::vector<unsigned char>& row)
{
    std::fill(row.begin(), row.end(), 0);
    const int width = image.GetWidth();
    const std::size_t first = static_cast<std::size_t>(y) * width;
    const unsigned char* rgb = image.GetData() + 3 * first;
    if (layout.depth <= 8)
    {
        const unsigned char* entries = layout.entries.get() + first;
        if (layout.depth == 8)
            std::copy(entries, entries + width, row.begin());
        else
            for (int x = 0; x < width; ++x)
                PackedBits::Put(row.data(), x, layout.depth, entries[x]);
        return;
    }
    const unsigned char* alpha = layout.depth == 32 ? image.GetAlpha() + first : nullptr;
    for (int x = 0; x < width; ++x, rgb += 3)
    {
        unsigned char* out = &row[static_cast<std::size_t>(x) * layout.depth / 8];
        out[0] = rgb[2];
        out[1] = rgb[1];
        out[2] = rgb[0];
        if (alpha)
            out[3] = alpha[x];
    }
}

/// A profile the header names but the file does not hold goes: the colour
/// space becomes the calibrated one the header's endpoints and gammas give,
/// or sRGB when they give none.
void DropProfile(std::vector<unsigned char>& tail, bool calibrated)
{
    StoreLittleEndian(&tail[COLOUR_SPACE - INFO_HEADER_END], calibrated ? LCS_CALIBRATED_RGB : LCS_SRGB);
}

/// Notes the resolution, the colour table and depth of a palette BMP, and the
/// colour space of a header of 108 bytes or more, from the file's first bytes;
/// the profile it names, if the file holds it, is in the record already.
void Record(const std::vector<unsigned char>& bytes, const BmpHeader& header, BmpRecord& record)
{
    std::copy(header.pixelsPerMetre, header.pixelsPerMetre + 2, record.pixelsPerMetre);
    if (header.infoSize >= V4_HEADER_SIZE)
        record.headerTail.assign(bytes.begin() + INFO_HEADER_END, bytes.begin() + INFO_SIZE + header.infoSize);
    if (header.NamesProfile() && record.profile.empty())
        DropProfile(record.headerTail, header.calibrated);
    if (header.bitCount != 1 && header.bitCount != 4 && header.bitCount != 8)
        return;
    // A table's entries are blue, green, red and, but in the old OS/2 header, a reserved byte.
    for (std::size_t i = 0; i < header.tableEntries; ++i)
    {
        const unsigned char* entry = &bytes[header.tableAt + header.entrySize * i];
        record.palette.push_back({entry[2], entry[1], entry[0], 255});
    }
    record.bitCount = static_cast<int>(header.bitCount);
}

/// Reads size bytes at the file's offset at; false when they are not all there.
bool ReadAt(wxFile& file, std::uint64_t at, unsigned char* out, std::size_t size)
{
    return file.Seek(static_cast<wxFileOffset>(at)) == static_cast<wxFileOffset>(at) &&
           file.Read(out, size) == static_cast<ssize_t>(size);
}

// Rows are read a block at a time into a buffer that stays in the cache, and
// decoded from there straight into the image: no copy of the file's pixels
// ever sits beside the image.
constexpr std::size_t BLOCK_BYTES = std::size_t(1) << 20;

/// Hands each stored row of an uncompressed BMP, in the file's order, to
/// decode(in, y) with y the image row it is; false when the file comes short.
template <class Decode>
bool ForEachRow(wxFile& file, const BmpHeader& header, const Decode& decode)
{
    const std::size_t height = static_cast<std::size_t>(header.height);
    const std::size_t rowsAtOnce = std::max<std::size_t>(1, BLOCK_BYTES / header.rowBytes);
    std::vector<unsigned char> block(std::min(rowsAtOnce, height) * header.rowBytes);
    for (std::size_t stored = 0; stored < height; stored += rowsAtOnce)
    {
        const std::size_t rows = std::min(rowsAtOnce, height - stored);
        if (!ReadAt(file, header.pixelOffset + stored * header.rowBytes, block.data(), rows * header.rowBytes))
            return false;
        for (std::size_t i = 0; i < rows; ++i)
        {
            const std::size_t y = header.topDown ? stored + i : height - 1 - stored - i;
            decode(block.data() + i * header.rowBytes, y);
        }
    }
    return true;
}

/// The image of the header's size, with an alpha channel when asked; false
/// when there is no memory for it.
bool CreateImage(const BmpHeader& header, bool withAlpha, wxImage& image)
{
    return ImagePixels::CreateUncleared(image, static_cast<int>(header.width), static_cast<int>(header.height), withAlpha);
}

// Palette BMPs stored plainly are decoded here: the toolkit's decoder refuses
// one taller than 32767 rows unless it is stored top-down, so it could not
// open what a save of a tall one writes. An entry past the table is black,
// as other readers show it.
bool DecodeIndexedBmp(wxFile& file, const BmpHeader& header, const BmpRecord& record, wxImage& image)
{
    std::vector<Rgb> colours(std::size_t(1) << record.bitCount, Rgb{0, 0, 0});
    for (std::size_t i = 0; i < std::min(colours.size(), record.palette.size()); ++i)
        std::copy_n(record.palette[i].data(), 3, colours[i].data());
    if (!CreateImage(header, false, image))
        return false;
    const std::size_t width = static_cast<std::size_t>(header.width);
    unsigned char* const pixels = image.GetData();
    const int bits = record.bitCount;
    // What the loops read is held in locals: the image's bytes could be any
    // of it for all the compiler knows, which would then be read again from
    // memory for every pixel.
    return ForEachRow(file, header, [&colours, pixels, width, bits](const unsigned char* in, std::size_t y) {
        const Rgb* table = colours.data();
        const std::size_t count = width;
        const int depth = bits;
        unsigned char* out = pixels + 3 * count * y;
        for (std::size_t x = 0; x < count; ++x, out += 3)
        {
            const Rgb& colour = table[depth == 8 ? in[x] : PackedBits::Get(in, x, depth)];
            out[0] = colour[0];
            out[1] = colour[1];
            out[2] = colour[2];
        }
    });
}

/// Where in a pixel's little-endian bytes each channel lies; alpha -1 for none.
struct ChannelBytes
{
    int red;
    int green;
    int blue;
    int alpha;
};

/// The byte a mask covers whole, -1 for no mask, -2 for any other.
int ByteOfMask(std::uint32_t mask)
{
    for (int byte = 0; byte < 4; ++byte)
    {
        if (mask == 0xFFu << (8 * byte))
            return byte;
    }
    return mask == 0 ? -1 : -2;
}

/// Whether every colour has a byte of its own, and alpha one or none.
bool ByteFields(const BmpHeader& header, ChannelBytes& channels)
{
    channels = {ByteOfMask(header.masks[0]), ByteOfMask(header.masks[1]), ByteOfMask(header.masks[2]),
                ByteOfMask(header.masks[3])};
    return header.bitCount >= 24 && channels.red >= 0 && channels.green >= 0 && channels.blue >= 0 &&
           channels.alpha >= -1;
}

/// Fills the image from pixels of BYTES bytes, each read by take(in, rgb,
/// alpha); alpha is null when the file gives none. The size of a pixel is
/// fixed here so that the commonest files are copied without a look at it.
template <int BYTES, class Take>
bool DecodeDirectBmp(wxFile& file, const BmpHeader& header, bool withAlpha, wxImage& image, const Take& take)
{
    if (!CreateImage(header, withAlpha, image))
        return false;
    const std::size_t width = static_cast<std::size_t>(header.width);
    unsigned char* const pixels = image.GetData();
    unsigned char* const alphas = image.GetAlpha();
    return ForEachRow(file, header, [&take, pixels, alphas, width](const unsigned char* in, std::size_t y) {
        const std::size_t count = width;
        unsigned char* out = pixels + 3 * count * y;
        unsigned char* alpha = alphas ? alphas + count * y : nullptr;
        for (std::size_t x = 0; x < count; ++x, in += BYTES, out += 3)
        {
            take(in, out, alpha);
            if (alpha)
                ++alpha;
        }
    });
}

// The commonest BMPs, 24 bits a pixel (blue, green, red) and 32 bits with a
// byte a channel, are decoded a byte at a time without looking up the fields.
bool DecodeByteBmp(wxFile& file, const BmpHeader& header, const ChannelBytes& channels, wxImage& image)
{
    if (header.bitCount == 24)
    {
        return DecodeDirectBmp<3>(file, header, false, image, [](const unsigned char* in, unsigned char* rgb, unsigned char*) {
            rgb[0] = in[2];
            rgb[1] = in[1];
            rgb[2] = in[0];
        });
    }
    return DecodeDirectBmp<4>(file, header, channels.alpha >= 0, image,
                              [channels](const unsigned char* in, unsigned char* rgb, unsigned char* alpha) {
                                  rgb[0] = in[channels.red];
                                  rgb[1] = in[channels.green];
                                  rgb[2] = in[channels.blue];
                                  if (alpha)
                                      *alpha = in[channels.alpha];
                              });
}

/// One bit field of a pixel, and the 8-bit level each of its values reads as:
/// a field of fewer bits has them repeated down to the last bit (so that its
/// highest value is 255, as other readers have it), one of more loses its
/// lowest bits.
class BitField
{
public:
    explicit BitField(std::uint32_t mask) : m_mask(mask), m_shift(0), m_levels(1, 0)
    {
        if (mask == 0)
            return;
        while ((mask >> m_shift & 1) == 0)
            ++m_shift;
        int bits = 0;
        while (bits + m_shift < 32 && (mask >> (m_shift + bits) & 1) != 0)
            ++bits;
        m_shift += std::max(bits - 8, 0);
        bits = std::min(bits, 8);
        m_levels.resize(std::size_t(1) << bits);
        for (unsigned value = 0; value < m_levels.size(); ++value)
        {
            unsigned level = 0;
            for (int filled = 0; filled < 8; filled += bits)
                level |= (value << (8 - bits)) >> filled;
            m_levels[value] = static_cast<unsigned char>(level);
        }
    }

    unsigned char operator()(std::uint32_t pixel) const { return m_levels[(pixel & m_mask) >> m_shift]; }

private:
    std::uint32_t m_mask;
    int m_shift;
    std::vector<unsigned char> m_levels;
};

// Any other fields (the 5 and 6 bits of 16-bit pixels, wider or narrower
// ones of 32 bits) are read through their masks, from pixels of BYTES bytes.
template <int BYTES>
bool DecodeFieldBmp(wxFile& file, const BmpHeader& header, wxImage& image)
{
    const BitField red(header.masks[0]), green(header.masks[1]), blue(header.masks[2]), alphaField(header.masks[3]);
    return DecodeDirectBmp<BYTES>(file, header, header.masks[3] != 0, image,
                                  [&](const unsigned char* in, unsigned char* rgb, unsigned char* alpha) {
                                      const std::uint32_t pixel = LittleEndian(in, BYTES);
                                      rgb[0] = red(pixel);
                                      rgb[1] = green(pixel);
                                      rgb[2] = blue(pixel);
                                      if (alpha)
                                          *alpha = alphaField(pixel);
                                  });
}

// The toolkit's decoder looks up palette indices without checking them
// against a table shorter than the bit depth allows, reading past it: a short
// table is padded with black to full length first, which is what other
// readers show for such pixels.
void PadShortTable(std::vector<unsigned char>& bytes, const BmpHeader& header)
{
    const std::size_t full = std::size_t(1) << header.bitCount;
    if (header.entrySize != 4 || header.bitCount > 8 || header.tableEntries >= full)
        return;
    const std::size_t padding = (full - header.tableEntries) * 4;
    const std::size_t tableEnd = header.tableAt + 4 * header.tableEntries;
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(tableEnd), padding, 0);
    StoreLittleEndian(&bytes[COLOURS_USED], static_cast<std::uint32_t>(full));
    StoreLittleEndian(&bytes[PIXEL_OFFSET], static_cast<std::uint32_t>(header.pixelOffset + padding));
}

// Run-length encoded pixels, and the rare 2 bits a pixel, are the toolkit's
// to decode, from the whole file, once the runs are known to stay inside.
bool DecodeWithToolkit(wxFile& file, std::size_t size, std::vector<unsigned char>& bytes, BmpHeader& header,
                       wxImage& image)
{
    const std::size_t headSize = bytes.size();
    bytes.resize(size);
    if (!ReadAt(file, headSize, bytes.data() + headSize, bytes.size() - headSize) ||
        !BmpCheck::IsSafe(bytes.data(), bytes.size(), header))
        return false;
    PadShortTable(bytes, header);
    wxMemoryInputStream in(bytes.data(), bytes.size());
    return image.LoadFile(in, wxBITMAP_TYPE_BMP);
}

/// The first bytes of the file: the headers, the masks and the colour table,
/// up to where the pixels start (BmpCheck::HeadIsSafe).
bool ReadHead(wxFile& file, std::size_t size, std::vector<unsigned char>& head)
{
    head.resize(std::min(size, BmpCheck::HEAD_BYTES));
    if (!ReadAt(file, 0, head.data(), head.size()))
        return false;
    if (head.size() < PIXEL_OFFSET + 4)
        return true;
    const std::size_t pixelOffset = LittleEndian(&head[PIXEL_OFFSET], 4);
    const std::size_t headSize = head.size();
    head.resize(std::min(size, std::max(headSize, pixelOffset)));
    return ReadAt(file, headSize, head.data() + headSize, head.size() - headSize);
}

} // namespace

namespace BmpFile
{

bool Read(wxFile& file, wxImage& image, BmpRecord& record)
{
    const wxFileOffset length = file.Length();
    if (length < 0 || length > ImageFormats::MAX_FILE_BYTES)
        return false;
    const std::size_t size = static_cast<std::size_t>(length);
    std::vector<unsigned char> head;
    BmpHeader header;
    if (!ReadHead(file, size, head) || !BmpCheck::HeadIsSafe(head.data(), size, header))
        return false;
    record.profile.resize(header.profileSize);
    if (!ReadAt(file, header.profileAt, record.profile.data(), record.profile.size()))
        return false;
    Record(head, header, record);
    ChannelBytes channels;
    if (header.RunLengthEncoded() || header.bitCount == 2)
        return DecodeWithToolkit(file, size, head, header, image);
    if (header.bitCount <= 8)
        return DecodeIndexedBmp(file, header, record, image);
    if (ByteFields(header, channels))
        return DecodeByteBmp(file, header, channels, image);
    return header.bitCount == 16 ? DecodeFieldBmp<2>(file, header, image) : DecodeFieldBmp<4>(file, header, image);
}

bool Write(const wxImage& image, const BmpRecord* record, const ImageFormats::ByteSink& write)
{
    const Layout layout = LayoutFor(image, record);
    const std::vector<unsigned char> headers = Headers(image, record, layout);
    if (!write(headers.data(), headers.size()))
        return false;
    // Bottom row first, one row at a time rather than a second copy of the image.
    std::vector<unsigned char> row(RowBytes(image.GetWidth(), layout.depth));
    for (int y = image.GetHeight() - 1; y >= 0; --y)
    {
        StoreRow(image, layout, y, row);
        if (!write(row.data(), row.size()))
            return false;
    }
    return !record || record->profile.empty() || write(record->profile.data(), record->profile.size());
}

} // namespace BmpFile
