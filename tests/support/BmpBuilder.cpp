/*
 * Assembles a BMP in memory from settings gathered through chained setters, which store values and
 * return the builder itself. Bytes() then lays out the headers, masks, colour table, pixels and
 * trailing bytes in file order. Offsets and sizes that depend on those parts are patched into the
 * header once the parts are in place. Fields set by hand are written last, so they win over the
 * computed ones.
 */
#include "support/BmpBuilder.h"

namespace {

// Overwrites the low size bytes of value, least significant first: 0x0102 with size 2 becomes 02
// 01. The range must already exist, as nothing grows here.
void Put(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value, int size = 4)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

void Append(std::vector<unsigned char>& bytes, std::uint32_t value, int size)
{
    bytes.resize(bytes.size() + size);
    Put(bytes, bytes.size() - size, value, size);
}

} // namespace

BmpBuilder::BmpBuilder(int width, int height, int bitCount, std::uint32_t infoSize)
    : m_width(width), m_height(height), m_bitCount(bitCount), m_infoSize(infoSize),
      m_pixels(static_cast<std::size_t>(width) * height, 0)
{
}

BmpBuilder& BmpBuilder::Compression(std::uint32_t compression)
{
    m_compression = compression;
    return *this;
}

BmpBuilder& BmpBuilder::Masks(const std::vector<std::uint32_t>& masks)
{
    m_masks = masks;
    return *this;
}

BmpBuilder& BmpBuilder::Table(const std::vector<std::array<std::uint8_t, 3>>& entries)
{
    m_table = entries;
    return *this;
}

BmpBuilder& BmpBuilder::TopDown()
{
    m_topDown = true;
    return *this;
}

BmpBuilder& BmpBuilder::Pixels(const std::vector<std::uint32_t>& values)
{
    m_pixels = values;
    return *this;
}

BmpBuilder& BmpBuilder::Data(const std::vector<unsigned char>& data)
{
    // Given data replaces the drawn rows even when it is empty, hence the separate flag.
    m_data = data;
    m_hasData = true;
    return *this;
}

BmpBuilder& BmpBuilder::After(const std::vector<unsigned char>& bytes)
{
    m_after = bytes;
    return *this;
}

BmpBuilder& BmpBuilder::Field(std::size_t at, std::uint32_t value, int size)
{
    m_fields.push_back({at, {value, size}});
    return *this;
}

std::vector<unsigned char> BmpBuilder::StoredRows() const
{
    // Rows are padded to whole 32-bit units: 3 pixels of 24 bits make 72 bits, and (72 + 31) / 32
    // * 4 = 12 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(m_width) * m_bitCount + 31) / 32 * 4;
    std::vector<unsigned char> rows(rowBytes * m_height, 0);
    for (int y = 0; y < m_height; ++y)
    {
        unsigned char* row = &rows[rowBytes * (m_topDown ? y : m_height - 1 - y)];
        for (int x = 0; x < m_width; ++x)
        {
            // The index is unchecked, so Pixels() must have given at least width * height values
            // when the rows are drawn.
            const std::uint32_t value = m_pixels[static_cast<std::size_t>(y) * m_width + x];
            const std::size_t bit = static_cast<std::size_t>(x) * m_bitCount;
            // Small pixels fill a byte from its high bits. At 4 bits, x = 1 starts at bit 4 and is
            // shifted by 8 - 4 - 4 = 0 into the low half. A value too large for its bits would be
            // ORed into the pixels to its left.
            if (m_bitCount < 8)
                row[bit / 8] |= static_cast<unsigned char>(value << (8 - m_bitCount - bit % 8));
            else
                for (int i = 0; i < m_bitCount / 8; ++i)
                    row[bit / 8 + i] = static_cast<unsigned char>(value >> (8 * i));
        }
    }
    return rows;
}

std::vector<unsigned char> BmpBuilder::Bytes() const
{
    const bool core = m_infoSize == 12;
    std::vector<unsigned char> bmp(14 + m_infoSize, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    Put(bmp, 14, m_infoSize);
    if (core)
    {
        Put(bmp, 18, m_width, 2);
        Put(bmp, 20, m_height, 2);
        Put(bmp, 22, 1, 2);
        Put(bmp, 24, m_bitCount, 2);
    }
    else
    {
        Put(bmp, 18, m_width);
        // A negative height is how BMP marks rows stored top first.
        Put(bmp, 22, m_topDown ? static_cast<std::uint32_t>(-m_height) : m_height);
        Put(bmp, 26, 1, 2);
        Put(bmp, 28, m_bitCount, 2);
        Put(bmp, 30, m_compression);
        Put(bmp, 46, static_cast<std::uint32_t>(m_table.size()));
    }
    for (std::size_t i = 0; i < m_masks.size(); ++i)
    {
        // A 40-byte header ends at offset 14 + 40 = 54, so the masks begin there whether they are
        // inside a longer header or appended.
        if (m_infoSize >= 52)
            Put(bmp, 54 + 4 * i, m_masks[i]);
        else
            Append(bmp, m_masks[i], 4);
    }
    for (const auto& entry : m_table)
    {
        bmp.insert(bmp.end(), {entry[2], entry[1], entry[0]});
        if (!core)
            bmp.push_back(0);
    }
    // All that precedes the pixels is in place by now, so the current size is their offset.
    Put(bmp, 10, static_cast<std::uint32_t>(bmp.size()));
    const std::vector<unsigned char> pixels = m_hasData ? m_data : StoredRows();
    if (!core)
        Put(bmp, 34, static_cast<std::uint32_t>(pixels.size()));
    bmp.insert(bmp.end(), pixels.begin(), pixels.end());
    bmp.insert(bmp.end(), m_after.begin(), m_after.end());
    Put(bmp, 2, static_cast<std::uint32_t>(bmp.size()));
    for (const auto& [at, field] : m_fields)
        Put(bmp, at, field.first, field.second);
    return bmp;
}
