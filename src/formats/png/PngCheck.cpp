#include "formats/png/PngCheck.h"

#include "formats/HeaderCheck.h"
#include "formats/png/PngChunkBytes.h"
#include "formats/png/PngRecord.h"

#include <wx/file.h>

#include <algorithm>
#include <vector>

namespace {

using PngChunkBytes::BigEndian32;

/// A file read a block at a time, for small pieces at rising offsets: a file
/// of many tiny chunks would otherwise cost two system calls a chunk.
class BlockReader
{
public:
    explicit BlockReader(wxFile& file) : m_file(file), m_block(1 << 16) {}

    /// Up to want bytes from the offset at into out; how many there were.
    std::size_t Read(wxFileOffset at, unsigned char* out, std::size_t want)
    {
        if (at < m_start || at + static_cast<wxFileOffset>(want) > m_start + static_cast<wxFileOffset>(m_filled))
        {
            const ssize_t read = m_file.Seek(at) == at ? m_file.Read(m_block.data(), m_block.size()) : -1;
            m_start = at;
            m_filled = read > 0 ? static_cast<std::size_t>(read) : 0;
        }
        const std::size_t got = std::min(want, static_cast<std::size_t>(m_start + m_filled - at));
        std::copy_n(m_block.data() + (at - m_start), got, out);
        return got;
    }

private:
    wxFile& m_file;
    std::vector<unsigned char> m_block;
    wxFileOffset m_start = 0;
    std::size_t m_filled = 0;
};

} // namespace

namespace PngCheck
{

bool IsSafe(wxFile& file)
{
    const wxFileOffset size = file.Length();
    BlockReader reader(file);
    unsigned char bytes[16];
    if (reader.Read(0, bytes, 8) != 8 || !std::equal(PngChunkBytes::SIGNATURE, PngChunkBytes::SIGNATURE + 8, bytes))
        return false;
    wxFileOffset at = 8;
    wxFileOffset ancillary = 0;
    // Every chunk whose length is there to read is measured, the last one too:
    // the decoder allocates what a length claims before it finds the file short,
    // and holds every ancillary chunk until the file is read.
    while (at + 8 <= size)
    {
        if (reader.Read(at, bytes, 16) < 8)
            return false;
        const wxFileOffset length = BigEndian32(bytes);
        // Length, type, data and checksum must all lie within the file.
        if (length > size - at - 12)
            return false;
        // A lower-case first letter marks a chunk the pixels do not need.
        ancillary += (bytes[4] & 0x20) != 0 ? static_cast<wxFileOffset>(PngFile::CHUNK_COST) + length : 0;
        if (ancillary > static_cast<wxFileOffset>(PngFile::MAX_ANCILLARY_BYTES))
            return false;
        const bool header = std::equal(bytes + 4, bytes + 8, "IHDR");
        if (header && (length < 8 || !HeaderCheck::SaneSize(BigEndian32(bytes + 8), BigEndian32(bytes + 12))))
            return false;
        if (std::equal(bytes + 4, bytes + 8, "IEND"))
            return true;
        at += 12 + length;
    }
    // A file cut short inside a chunk's length is left to the decoder, which reads what it can.
    return true;
}

} // namespace PngCheck
