/*
 * Carries a palette BMP's colour table across a save. Record takes the table and bit depth out of
 * the opened file's bytes into the FileRecord, and Write later builds a new uncompressed BMP from
 * the image and that record. Write first turns every pixel into a table index, since the final
 * table size decides the depth, which in turn fixes the header and the row length. The rows then
 * go out one at a time, packed to that depth.
 */
#include "canvas/formats/PaletteBmp.h"

#include "canvas/formats/BmpLayout.h"

#include <algorithm>
#include <map>

namespace {

using Rgb = std::array<std::uint8_t, 3>;

/// The table with new colours appended, and each pixel's entry; false when
/// more than 256 entries would be needed.
bool MapColours(const wxImage& image, const FileRecord& record, std::vector<Rgb>& table,
                std::vector<std::uint8_t>& indices)
{
    std::map<Rgb, std::size_t> index;
    for (const auto& entry : record.palette)
    {
        table.push_back({entry[0], entry[1], entry[2]});
        // When the table holds a colour twice, emplace keeps the first entry, so pixels that used
        // the later duplicate are written with the earlier index. Both entries stay in the table,
        // so the order is unchanged.
        index.emplace(table.back(), table.size() - 1);
    }
    const std::size_t count = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
    indices.resize(count);
    const unsigned char* rgb = image.GetData();
    for (std::size_t i = 0; i < count; ++i, rgb += 3)
    {
        const Rgb colour = {rgb[0], rgb[1], rgb[2]};
        auto found = index.find(colour);
        if (found == index.end())
        {
            if (table.size() == 256)
                return false;
            table.push_back(colour);
            found = index.emplace(colour, table.size() - 1).first;
        }
        // The cast loses nothing: Record notes at most 256 entries and the check above stops
        // growth there, so an index is at most 255.
        indices[i] = static_cast<std::uint8_t>(found->second);
    }
    return true;
}

// Steps through 1, 4 and 8 only, the depths Record accepts: 3 colours at depth 1 give 4, and 17 at
// depth 4 give 8.
int DepthFor(std::size_t entries, int atLeast)
{
    int depth = atLeast;
    while (depth < 8 && entries > (1u << depth))
        depth = depth == 1 ? 4 : 8;
    return depth;
}

std::vector<unsigned char> Header(int width, int height, int depth, const std::vector<Rgb>& table, std::size_t rowBytes)
{
    using namespace BmpLayout;
    const std::size_t pixelsAt = INFO_HEADER_END + 4 * table.size();
    // Zero-filled, so header fields not listed below and each entry's reserved byte stay zero.
    std::vector<unsigned char> header(pixelsAt, 0);
    header[0] = 'B';
    header[1] = 'M';
    const struct
    {
        std::size_t at;
        std::uint32_t value;
        int size;
    } fields[] = {
        {FILE_SIZE, static_cast<std::uint32_t>(pixelsAt + rowBytes * height), 4},
        {PIXEL_OFFSET, static_cast<std::uint32_t>(pixelsAt), 4}, {INFO_SIZE, INFO_HEADER_SIZE, 4},
        {WIDTH, static_cast<std::uint32_t>(width), 4}, {HEIGHT, static_cast<std::uint32_t>(height), 4},
        {PLANES, 1, 2}, {BIT_COUNT, static_cast<std::uint32_t>(depth), 2}, {COMPRESSION, BI_RGB, 4},
        {IMAGE_BYTES, static_cast<std::uint32_t>(rowBytes * height), 4},
        {COLOURS_USED, static_cast<std::uint32_t>(table.size()), 4},
    };
    for (const auto& field : fields)
        StoreLittleEndian(&header[field.at], field.value, field.size);
    // The table's entries are blue, green, red and a reserved zero.
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        header[INFO_HEADER_END + 4 * i] = table[i][2];
        header[INFO_HEADER_END + 4 * i + 1] = table[i][1];
        header[INFO_HEADER_END + 4 * i + 2] = table[i][0];
    }
    return header;
}

} // namespace

namespace PaletteBmp
{

void Record(const std::vector<unsigned char>& bytes, FileRecord& record)
{
    using namespace BmpLayout;
    const std::uint32_t infoSize = LittleEndian(&bytes[INFO_SIZE], 4);
    const bool core = infoSize == CORE_HEADER_SIZE;
    const int depth = static_cast<int>(LittleEndian(&bytes[core ? CORE_BIT_COUNT : BIT_COUNT], 2));
    if (depth != 1 && depth != 4 && depth != 8)
        return;
    // The old OS/2 header's table has three bytes an entry and no count.
    const std::size_t entrySize = core ? 3 : 4;
    const std::uint32_t used = core ? 0 : LittleEndian(&bytes[COLOURS_USED], 4);
    // A count of zero means a full table, and one too large for the depth is treated alike: at 4
    // bits both give 16 entries.
    const std::size_t entries = used == 0 || used > (1u << depth) ? (1u << depth) : used;
    // With bit fields, three 4-byte masks may stand between the header and the table.
    const std::size_t at = INFO_SIZE + infoSize + (!core && LittleEndian(&bytes[COMPRESSION], 4) == BI_BITFIELDS ? 12 : 0);
    // The table cannot run into the pixels or past the file's end; entries beyond that are
    // dropped.
    const std::size_t end = std::min<std::size_t>(LittleEndian(&bytes[PIXEL_OFFSET], 4), bytes.size());
    for (std::size_t i = 0; i < entries && at + entrySize * (i + 1) <= end; ++i)
    {
        const unsigned char* entry = &bytes[at + entrySize * i];
        record.palette.push_back({entry[2], entry[1], entry[0], 255});
    }
    record.bmpBitCount = depth;
}

bool Write(const wxImage& image, const FileRecord& record, wxOutputStream& out)
{
    std::vector<Rgb> table;
    std::vector<std::uint8_t> indices;
    if (record.bmpBitCount == 0 || record.palette.empty() || !MapColours(image, record, table, indices))
        return false;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const int depth = DepthFor(table.size(), record.bmpBitCount);
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 4 bits are 20 bits, stored in 4 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * depth + 31) / 32 * 4;
    const std::vector<unsigned char> header = Header(width, height, depth, table, rowBytes);
    if (!out.WriteAll(header.data(), header.size()))
        return false;
    std::vector<unsigned char> row(rowBytes);
    // The header's height is positive, which means the bottom row comes first.
    for (int y = height - 1; y >= 0; --y)
    {
        // Indices are merged in with OR, so the previous row's bits must be cleared; this also
        // zeroes the padding.
        std::fill(row.begin(), row.end(), 0);
        const std::uint8_t* index = indices.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x)
        {
            const int bit = x * depth;
            // The leftmost pixel takes the highest bits: at depth 4, x = 2 lands in byte 1 shifted
            // by 4, and x = 3 in the same byte unshifted.
            row[bit / 8] |= static_cast<unsigned char>(index[x] << (8 - depth - bit % 8));
        }
        if (!out.WriteAll(row.data(), row.size()))
            return false;
    }
    return true;
}

} // namespace PaletteBmp
