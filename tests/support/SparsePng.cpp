/*
 * Assembles a PNG by hand: signature and header, the caller's chunks, then the pixel and the end
 * chunk. The data of the caller's chunks is skipped by seeking, while its checksum is computed
 * from zeros in memory.
 */
#include "support/SparsePng.h"
#include "support/PngChunks.h"

#include <wx/file.h>

#include <zlib.h>

#include <algorithm>

namespace {

/// The checksum of the name followed by length zeros.
std::uint32_t ZerosChecksum(const std::string& name, std::uint32_t length)
{
    // One block of 1 MiB serves every length: 2.5 MiB is fed as 1, 1 and 0.5.
    static const Bytes zeros(1 << 20, 0);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
    for (std::uint32_t left = length; left > 0;)
    {
        const std::uint32_t piece = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(zeros.size()));
        crc = crc32(crc, zeros.data(), piece);
        left -= piece;
    }
    return static_cast<std::uint32_t>(crc);
}

} // namespace

void WriteSparsePng(const wxString& path, const std::vector<std::pair<std::string, std::uint32_t>>& chunks)
{
    Bytes head = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(head, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0});
    wxFile file(path, wxFile::write);
    file.Write(head.data(), head.size());
    for (const auto& [name, length] : chunks)
    {
        Bytes header;
        PutBigEndian(header, length);
        header.insert(header.end(), name.begin(), name.end());
        file.Write(header.data(), header.size());
        // Seeking past the end writes nothing; the checksum that follows extends the file, and the
        // gap reads as zeros.
        file.Seek(length, wxFromCurrent);
        Bytes checksum;
        PutBigEndian(checksum, ZerosChecksum(name, length));
        file.Write(checksum.data(), checksum.size());
    }
    // One black pixel: a row of its filter byte and three samples, compressed.
    const Bytes row = {0, 0, 0, 0};
    uLongf size = compressBound(static_cast<uLong>(row.size()));
    Bytes packed(size);
    compress(packed.data(), &size, row.data(), static_cast<uLong>(row.size()));
    // compress has lowered size from the upper bound to the real length; bytes left beyond it
    // would end up in IDAT.
    packed.resize(size);
    Bytes tail;
    PutChunk(tail, "IDAT", packed);
    PutChunk(tail, "IEND", {});
    file.Write(tail.data(), tail.size());
}
