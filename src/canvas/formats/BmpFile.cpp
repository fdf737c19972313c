#include "canvas/formats/BmpFile.h"

#include "canvas/formats/BmpLayout.h"
#include "canvas/formats/GrowingPalette.h"
#include "canvas/formats/ImagePixels.h"

#include <algorithm>

namespace {

using namespace BmpLayout;
using Rgb = std::array<std::uint8_t, 3>;

// The 124-byte header ends with where its profile lies, counted from the
// header's start, and how long it is; the colour space says whether there is one.
constexpr std::size_t PROFILE_DATA = 126;
constexpr std::size_t PROFILE_SIZE = 130;
constexpr std::uint32_t V5_HEADER_SIZE = 124;
constexpr std::uint32_t PROFILE_EMBEDDED = 0x4D424544;
constexpr std::uint32_t PROFILE_LINKED = 0x4C494E4B;
// A calibrated colour space is given by the endpoints and gammas after it.
constexpr std::uint32_t LCS_CALIBRATED_RGB = 0;
constexpr std::size_t CALIBRATION = 74;
constexpr std::size_t CALIBRATION_END = 122;

/// How the pixels are stored: bits a pixel and, up to 8, the table and each pixel's entry.
struct Layout
{
    int depth = 24;
    std::vector<Rgb> table;
    std::vector<std::uint8_t> indices;
};

/// The recorded table with new colours appended, and each pixel's entry;
/// false when more than 256 entries would be needed.
bool MapColours(const wxImage& image, const FileRecord& record, Layout& layout)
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

Layout LayoutFor(const wxImage& image, const FileRecord* record)
{
    Layout layout;
    if (image.HasAlpha())
    {
        layout.depth = 32;
        return layout;
    }
    if (!record || record->bmpBitCount == 0 || record->palette.empty() || !MapColours(image, *record, layout))
        return Layout();
    layout.depth = ImagePixels::PaletteDepth(layout.table.size(), record->bmpBitCount, {1, 4, 8});
    return layout;
}

/// The file header, the information header (40 bytes, 108 for alpha, or the
/// file's own longer one) and the colour table.
std::vector<unsigned char> Headers(const wxImage& image, const FileRecord* record, const Layout& layout)
{
    const std::vector<unsigned char> noTail;
    const std::vector<unsigned char>& tail = record ? record->bmpHeaderTail : noTail;
    const std::vector<unsigned char>& profile = record ? record->bmpProfile : noTail;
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
        {PIXELS_PER_METRE_X, record ? record->bmpPixelsPerMetre[0] : 0, 4},
        {PIXELS_PER_METRE_Y, record ? record->bmpPixelsPerMetre[1] : 0, 4},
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
            const int bit = x * layout.depth;
            row[bit / 8] |= static_cast<unsigned char>(layout.indices[first + x] << (8 - layout.depth - bit % 8));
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
void DropProfile(std::vector<unsigned char>& tail)
{
    const auto calibration = tail.begin() + (CALIBRATION - INFO_HEADER_END);
    const bool calibrated = std::any_of(calibration, calibration + (CALIBRATION_END - CALIBRATION),
                                        [](unsigned char byte) { return byte != 0; });
    StoreLittleEndian(&tail[COLOUR_SPACE - INFO_HEADER_END], calibrated ? LCS_CALIBRATED_RGB : LCS_SRGB);
}

} // namespace

namespace BmpFile
{

void Record(const std::vector<unsigned char>& bytes, FileRecord& record)
{
    const std::uint32_t infoSize = LittleEndian(&bytes[INFO_SIZE], 4);
    const bool core = infoSize == CORE_HEADER_SIZE;
    const int depth = static_cast<int>(LittleEndian(&bytes[core ? CORE_BIT_COUNT : BIT_COUNT], 2));
    if (!core)
    {
        record.bmpPixelsPerMetre[0] = LittleEndian(&bytes[PIXELS_PER_METRE_X], 4);
        record.bmpPixelsPerMetre[1] = LittleEndian(&bytes[PIXELS_PER_METRE_Y], 4);
    }
    if (infoSize >= V4_HEADER_SIZE)
        record.bmpHeaderTail.assign(bytes.begin() + INFO_HEADER_END, bytes.begin() + INFO_SIZE + infoSize);
    const std::uint32_t space = infoSize >= V4_HEADER_SIZE ? LittleEndian(&bytes[COLOUR_SPACE], 4) : 0;
    const bool namesProfile = space == PROFILE_EMBEDDED || space == PROFILE_LINKED;
    if (infoSize >= V5_HEADER_SIZE && namesProfile)
    {
        const std::size_t at = INFO_SIZE + static_cast<std::size_t>(LittleEndian(&bytes[PROFILE_DATA], 4));
        const std::size_t size = LittleEndian(&bytes[PROFILE_SIZE], 4);
        if (at <= bytes.size() && size <= bytes.size() - at)
            record.bmpProfile.assign(bytes.begin() + at, bytes.begin() + at + size);
    }
    if (namesProfile && record.bmpProfile.empty())
        DropProfile(record.bmpHeaderTail);
    if (depth != 1 && depth != 4 && depth != 8)
        return;
    // The old OS/2 header's table has three bytes an entry and no count.
    const std::size_t entrySize = core ? 3 : 4;
    const std::uint32_t used = core ? 0 : LittleEndian(&bytes[COLOURS_USED], 4);
    const std::size_t entries = used == 0 || used > (1u << depth) ? (1u << depth) : used;
    const std::size_t at = INFO_SIZE + infoSize + (!core && LittleEndian(&bytes[COMPRESSION], 4) == BI_BITFIELDS ? 12 : 0);
    const std::size_t end = std::min<std::size_t>(LittleEndian(&bytes[PIXEL_OFFSET], 4), bytes.size());
    for (std::size_t i = 0; i < entries && at + entrySize * (i + 1) <= end; ++i)
    {
        const unsigned char* entry = &bytes[at + entrySize * i];
        record.palette.push_back({entry[2], entry[1], entry[0], 255});
    }
    record.bmpBitCount = depth;
}

bool Write(const wxImage& image, const FileRecord* record, const ImageFormats::ByteSink& write)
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
    return !record || record->bmpProfile.empty() || write(record->bmpProfile.data(), record->bmpProfile.size());
}

} // namespace BmpFile
