/*
 * Appends PNG chunks to a byte vector. The short form of PutChunk() passes the data's real size to
 * the other, which does the writing; a chosen length therefore alters neither the data written nor
 * the checksum.
 */
#include "support/PngChunks.h"

#include <zlib.h>

void PutBigEndian(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

void PutChunk(Bytes& png, const std::string& name, const Bytes& data)
{
    PutChunk(png, name, data, static_cast<std::uint32_t>(data.size()));
}

void PutChunk(Bytes& png, const std::string& name, const Bytes& data, std::uint32_t declared)
{
    PutBigEndian(png, declared);
    Bytes typed(name.begin(), name.end());
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    PutBigEndian(png, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}
