#include "formats/bmp/BmpFile.h"

#include "formats/bmp/BmpHeader.h"
#include "formats/bmp/BmpLayout.h"
#include "formats/bmp/GrowingPalette.h"
#include "formats/ImagePixels.h"
#include "formats/PackedBits.h"

#include <wx/mstream.h>

#include <algorithm>

namespace {

using namespace BmpLayout;
using Rgb = std::array<std::uint8_t, 3>;

/// How the pixels are stored: bits a pixel and, up to 8, the table and each pixel's entry.
struct Layout
{
    int depth = 24;
    std::vector<Rgb> table;
    std::vector<std::uint8_t> indices;
};

/// The recorded table with new colours appended, and each pixel's entry;
/// false when more than 256 entries would be needed.
bool MapColours(const wxImage& image, const BmpRecord& record, Layout& layout)
{
    std::vector<Rgb> recorded;
    for (const auto& entry : record.palette)
        recorded.push_back({entry[0], entry[1], entry[2]});
    GrowingPalette<Rgb> palette(std::move(recorded));
    layout.indices.resize(ImagePixels::Count(image));
    const unsigned char* rgb = image.GetData();
    for (std::size_t i = 0; i < layout.indices.size(); ++i, rgb += 3)
    {
        const Rgb colour = {rgb[0], rgb[1], rgb[2]};
        std::size_t entry = palette.Find(colour);
        if (entry == palette.NONE)
            entry = palette.Append(colour);
        if (entry == palette.NONE)
            return false;
        layout.indices[i] = static_cast<std::uint8_t>(entry);
    }
    layout.table = palette.Entries();
    return true;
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
    layout.depth = ImagePixels::PaletteDepth(layout.table.size(), record->bitCount, {1, 4, 8});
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
    const std::size_t pixelsAt = INFO_SIZE + infoSize + 4 * layout.table.size();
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
        {COLOURS_USED, static_cast<std::uint32_t>(layout.table.size()), 4},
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
    for (std::size_t i = 0; i < layout.table.size(); ++i)
        for (int c = 0; c < 3; ++c)
            headers[INFO_SIZE + infoSize + 4 * i + c] = layout.table[i][2 - c];
    return headers;
}

/// One stored row: blue, green, red (and alpha) a pixel, or packed entries.
void StoreRow(const wxImage& image, const Layout& layout, int y, std::vector<unsigned char>& row)
{
    std::fill(row.begin(), row.end(), 0);
    const int width = image.GetWidth();
    const std::size_t first = static_cast<std::size_t>(y) * width;
    const unsigned char* rgb = image.GetData() + 3 * first;
    const unsigned char* alpha = layout.depth == 32 ? image.GetAlpha() + first : nullptr;
    for (int x = 0; x < width; ++x, rgb += 3)
    {
        if (layout.depth <= 8)
        {
            PackedBits::Put(row.data(), x, layout.depth, layout.indices[first + x]);
            continue;
        }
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
/// colour space (and any embedded or linked profile) of a header of 108 bytes or more.
void Record(const std::vector<unsigned char>& bytes, const BmpHeader& header, BmpRecord& record)
{
    std::copy(header.pixelsPerMetre, header.pixelsPerMetre + 2, record.pixelsPerMetre);
    if (header.infoSize >= V4_HEADER_SIZE)
        record.headerTail.assign(bytes.begin() + INFO_HEADER_END, bytes.begin() + INFO_SIZE + header.infoSize);
    const auto profile = bytes.begin() + static_cast<std::ptrdiff_t>(header.profileAt);
    record.profile.assign(profile, profile + static_cast<std::ptrdiff_t>(header.profileSize));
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

/// The uncompressed pixel rows of a checked BMP, each found from the top.
class StoredRows
{
public:
    StoredRows(const std::vector<unsigned char>& bytes, const BmpHeader& header)
        : width(static_cast<int>(header.width)), height(static_cast<int>(header.height)),
          m_header(header), m_first(bytes.data() + header.pixelOffset)
    {
    }

    const unsigned char* Row(int y) const
    {
        return m_first + m_header.rowBytes * static_cast<std::size_t>(m_header.topDown ? y : height - 1 - y);
    }

    const int width;
    const int height;

private:
    const BmpHeader& m_header;
    const unsigned char* const m_first;
};

// Palette BMPs stored plainly are decoded here: the toolkit's decoder refuses
// one taller than 32767 rows unless it is stored top-down, so it could not
// open what a save of a tall one writes. An entry past the table is black,
// as other readers show it.
void DecodeIndexedBmp(const std::vector<unsigned char>& bytes, const BmpHeader& header, const BmpRecord& record,
                      wxImage& image)
{
    const StoredRows rows(bytes, header);
    image.Create(rows.width, rows.height, true);
    unsigned char* out = image.GetData();
    for (int y = 0; y < rows.height; ++y)
    {
        const unsigned char* in = rows.Row(y);
        for (int x = 0; x < rows.width; ++x, out += 3)
        {
            const unsigned entry = PackedBits::Get(in, x, record.bitCount);
            if (entry < record.palette.size())
                std::copy_n(record.palette[entry].data(), 3, out);
        }
    }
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

/// Fills the image from pixels of 16, 24 or 32 bits, each read by take(in,
/// rgb, alpha); alpha is null when the file gives none.
template <class Take>
void DecodeDirectBmp(const std::vector<unsigned char>& bytes, const BmpHeader& header, bool withAlpha, wxImage& image,
                     const Take& take)
{
    const StoredRows rows(bytes, header);
    const int bytesPerPixel = static_cast<int>(header.bitCount / 8);
    image.Create(rows.width, rows.height, false);
    if (withAlpha)
        image.SetAlpha();
    unsigned char* out = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < rows.height; ++y)
    {
        const unsigned char* in = rows.Row(y);
        for (int x = 0; x < rows.width; ++x, in += bytesPerPixel, out += 3)
        {
            take(in, out, alpha);
            if (alpha)
                ++alpha;
        }
    }
}

// The commonest BMPs, 24 bits a pixel and 32 bits with a byte a channel, are
// decoded a byte at a time without looking up the fields.
void DecodeByteBmp(const std::vector<unsigned char>& bytes, const BmpHeader& header, const ChannelBytes& channels,
                   wxImage& image)
{
    DecodeDirectBmp(bytes, header, channels.alpha >= 0, image,
                    [&channels](const unsigned char* in, unsigned char* rgb, unsigned char* alpha) {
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
// ones of 32 bits) are read through their masks.
void DecodeFieldBmp(const std::vector<unsigned char>& bytes, const BmpHeader& header, wxImage& image)
{
    const int bytesPerPixel = static_cast<int>(header.bitCount / 8);
    const BitField red(header.masks[0]), green(header.masks[1]), blue(header.masks[2]), alphaField(header.masks[3]);
    DecodeDirectBmp(bytes, header, header.masks[3] != 0, image,
                    [&](const unsigned char* in, unsigned char* rgb, unsigned char* alpha) {
                        const std::uint32_t pixel = LittleEndian(in, bytesPerPixel);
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

} // namespace

namespace BmpFile
{

bool Read(std::vector<unsigned char>& bytes, const BmpHeader& header, wxImage& image, BmpRecord& record)
{
    Record(bytes, header, record);
    ChannelBytes channels;
    // Run-length encoded pixels, and the rare 2 bits a pixel, are the toolkit's to decode.
    if (header.RunLengthEncoded() || header.bitCount == 2)
    {
        PadShortTable(bytes, header);
        wxMemoryInputStream in(bytes.data(), bytes.size());
        return image.LoadFile(in, wxBITMAP_TYPE_BMP);
    }
    if (header.bitCount <= 8)
        DecodeIndexedBmp(bytes, header, record, image);
    else if (ByteFields(header, channels))
        DecodeByteBmp(bytes, header, channels, image);
    else
        DecodeFieldBmp(bytes, header, image);
    return true;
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
