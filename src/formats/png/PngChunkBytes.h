#pragma once

#include <libdeflate.h>

#include <cstddef>
#include <cstdint>

/// The bytes around a PNG chunk's data: lengths and checksums stored most
/// significant byte first, and the checksum of a chunk's name and data; and
/// the signature that starts every PNG.
namespace PngChunkBytes
{

inline constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

inline std::uint32_t BigEndian32(const unsigned char* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

inline void PutBigEndian32(unsigned char* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

/// The checksum of a chunk: of its name and its data.
inline std::uint32_t ChunkCrc(const unsigned char* name, const unsigned char* data, std::size_t size)
{
    const std::uint32_t named = libdeflate_crc32(0, name, 4);
    // An empty chunk's checksum is its name's: libdeflate takes no data as a new start.
    return size > 0 ? libdeflate_crc32(named, data, size) : named;
}

} // namespace PngChunkBytes
