/*
 * Walks a PNG from the source in one pass, holding chunk headers, checksums and other chunks in
 * m_kept and image data in m_data. Read drives it: ReadHeader first, whose width, height and
 * colour type size the data buffer, then one loop turn a chunk, with TakeImageData for the image
 * data. Bytes come in through Take, which notes in m_spans which store they went to, so that
 * Replay can hand them out again in file order, even after Read gave up. Outline needs a Read that
 * returned true, as it cuts the kept bytes at m_runStart and m_runEnd.
 */
#include "formats/png/PngGather.h"

#include "formats/HeaderCheck.h"
#include "formats/png/PngChunkBytes.h"
#include "formats/png/PngFile.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

using namespace PngChunkBytes;

// Signature, then IHDR's length and name, its 13 bytes of data and its checksum: 33 bytes.
constexpr std::size_t HEADER_END = 8 + 8 + 13 + 4;
constexpr std::uint32_t LONGEST_CHUNK = 0x7FFFFFFFu;

void PutChunk(std::vector<unsigned char>& out, const char* name, const std::vector<unsigned char>& data)
{
    unsigned char head[8];
    PutBigEndian32(head, static_cast<std::uint32_t>(data.size()));
    std::memcpy(head + 4, name, 4);
    out.insert(out.end(), head, head + 8);
    out.insert(out.end(), data.begin(), data.end());
    unsigned char crc[4];
    // The checksum covers the name and the data but not the length, hence head + 4.
    PutBigEndian32(crc, ChunkCrc(head + 4, data.data(), data.size()));
    out.insert(out.end(), crc, crc + 4);
}

/// A zlib stream of a few zero bytes, in one stored block.
std::vector<unsigned char> StoredZeros(std::size_t size)
{
    const std::vector<unsigned char> zeros(size);
    // The zlib header, a final stored block, then the size and its complement, low byte first: 5
    // zeros give 05 00 FA FF. The size has to fit 16 bits.
    std::vector<unsigned char> stream = {0x78, 0x01, 1, static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
                                         static_cast<unsigned char>(~size), static_cast<unsigned char>(~size >> 8)};
    stream.insert(stream.end(), zeros.begin(), zeros.end());
    stream.resize(stream.size() + 4);
    PutBigEndian32(&stream[stream.size() - 4], libdeflate_adler32(1, zeros.data(), zeros.size()));
    return stream;
}

} // namespace

bool PngGather::Take(unsigned char* out, std::size_t size, bool data)
{
    if (!m_source(out, size))
        return false;
    // Callers grow m_kept before the call but m_dataSize only after it, so kept bytes are the last
    // ones there and image data starts at m_dataSize.
    const std::size_t offset = data ? m_dataSize : m_kept.size() - size;
    // Reads that continue the last span extend it: an image data chunk's checksum and the next
    // chunk's header become one span of 12 bytes.
    if (!m_spans.empty() && m_spans.back().data == data && m_spans.back().offset + m_spans.back().size == offset)
        m_spans.back().size += size;
    else
        m_spans.push_back({data, offset, size});
    return true;
}

bool PngGather::ReadHeader()
{
    m_kept.resize(HEADER_END);
    if (!Take(m_kept.data(), HEADER_END, false))
        return false;
    const unsigned char* header = m_kept.data() + 16;
    m_width = BigEndian32(header);
    m_height = BigEndian32(header + 4);
    m_colourType = header[9];
    const bool direct = header[8] == 8 && (m_colourType == 2 || m_colourType == 3 || m_colourType == 6) &&
                        header[10] == 0 && header[11] == 0 && header[12] == 0;
    // The fields are set before these checks, so they describe a decodable image only when this is
    // true. The size is checked before TakeImageData computes a buffer from it.
    return std::equal(SIGNATURE, SIGNATURE + 8, m_kept.data()) && BigEndian32(m_kept.data() + 8) == 13 &&
           std::memcmp(m_kept.data() + 12, "IHDR", 4) == 0 && direct &&
           ChunkCrc(m_kept.data() + 12, header, 13) == BigEndian32(header + 13) &&
           HeaderCheck::SaneSize(m_width, m_height);
}

// The image data needs height × (width × pixel bytes + 1) bytes inflated. Real
// encoders never spend much more than that on them: any stream longer than
// the bound is left to libpng, which reads it as it comes (a hostile file can
// hold endless empty blocks).
bool PngGather::TakeImageData(std::size_t length)
{
    if (!m_data)
    {
        // Each line has a filter byte before its pixels. For 100 × 100 RGB, raw is 100 × 301 =
        // 30100 and the cap 30100 + 3762 + 65536 = 99398.
        const std::size_t raw = static_cast<std::size_t>(m_height) *
                                (static_cast<std::size_t>(m_width) * PixelBytes() + 1);
        m_dataCap = raw + raw / 8 + (std::size_t(64) << 10);
        m_data = LargeBuffer::Allocate(m_dataCap);
        if (!m_data)
            throw std::bad_alloc();
    }
    // m_dataSize never passes the cap, so the subtraction cannot wrap, where adding length to
    // m_dataSize could.
    if (length > m_dataCap - m_dataSize)
        return false;
    unsigned char* at = m_data.get() + m_dataSize;
    if (!Take(at, length, true))
        return false;
    // Only now, as Take used the old m_dataSize as the span's offset.
    m_dataSize += length;
    // The chunk's length and name are the last bytes kept, its checksum follows them.
    const std::size_t crcAt = m_kept.size();
    // Growing m_kept may move its bytes, so the place is held as an index and not a pointer.
    m_kept.resize(crcAt + 4);
    return Take(m_kept.data() + crcAt, 4, false) &&
           ChunkCrc(m_kept.data() + crcAt - 4, at, length) == BigEndian32(m_kept.data() + crcAt);
}

bool PngGather::Read()
{
    if (!ReadHeader())
        return false;
    // Where the loop stands to the single run of image data chunks; it only moves forward.
    enum
    {
        BEFORE,
        IN,
        AFTER
    } run = BEFORE;
    for (;;)
    {
        const std::size_t at = m_kept.size();
        m_kept.resize(at + 8);
        if (!Take(m_kept.data() + at, 8, false))
            return false;
        const std::uint32_t length = BigEndian32(m_kept.data() + at);
        const bool imageData = std::memcmp(m_kept.data() + at + 4, "IDAT", 4) == 0;
        if (length > LONGEST_CHUNK || (imageData && run == AFTER))
            return false;
        if (imageData)
        {
            if (run == BEFORE)
                m_runStart = at;
            run = IN;
            if (!TakeImageData(length))
                return false;
            // Moved past each image data chunk's checksum, so it ends up behind the last one.
            m_runEnd = m_kept.size();
            continue;
        }
        if (run == IN)
            run = AFTER;
        // Checked before the resize, so that a length the file merely claims cannot make m_kept
        // grow without limit.
        if (length > PngFile::MAX_ANCILLARY_BYTES)
            return false;
        m_kept.resize(at + 8 + length + 4);
        if (!Take(m_kept.data() + at + 8, length + 4, false))
            return false;
        // A file that ends without image data, with run still BEFORE, is refused too.
        if (std::memcmp(m_kept.data() + at + 4, "IEND", 4) == 0)
            return run == AFTER;
    }
}

PngGather::Source PngGather::Replay() const
{
    std::size_t span = 0;
    std::size_t within = 0;
    // The position is captured by value, so each Replay starts at the first byte. The gather and
    // its source must outlive the function returned.
    return [this, span, within](void* out, std::size_t size) mutable {
        unsigned char* to = static_cast<unsigned char*>(out);
        while (size > 0 && span < m_spans.size())
        {
            const Span& s = m_spans[span];
            // A read may cross spans: 8 bytes with 3 left in this one take 3 here and 5 from what
            // follows. An empty span is just stepped over.
            const std::size_t n = std::min(size, s.size - within);
            std::memcpy(to, (s.data ? m_data.get() : m_kept.data()) + s.offset + within, n);
            to += n;
            size -= n;
            within += n;
            if (within == s.size)
            {
                ++span;
                within = 0;
            }
        }
        return size == 0 || m_source(to, size);
    };
}

std::vector<unsigned char> PngGather::Outline() const
{
    // One pixel: libpng would judge the width no otherwise than ReadHeader
    // did, and a line as wide as the cap would cost what the image does.
    std::vector<unsigned char> outline(m_kept.begin(), m_kept.begin() + static_cast<std::ptrdiff_t>(m_runStart));
    PutBigEndian32(outline.data() + 16, 1);
    PutBigEndian32(outline.data() + 20, 1);
    // Computed after both sizes are overwritten, since it covers them.
    PutBigEndian32(outline.data() + 29, ChunkCrc(outline.data() + 12, outline.data() + 16, 13));
    // One line of the image: a zero filter byte and the pixel, so 4 bytes for RGB and 2 for a
    // palette.
    PutChunk(outline, "IDAT", StoredZeros(static_cast<std::size_t>(PixelBytes()) + 1));
    outline.insert(outline.end(), m_kept.begin() + static_cast<std::ptrdiff_t>(m_runEnd), m_kept.end());
    return outline;
}
