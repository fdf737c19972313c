#pragma once

#include "support/FileBytes.h"

#include <cstdint>
#include <string>

/// Appends the value as PNG stores numbers: four bytes, most significant first.
void PutBigEndian(Bytes& out, std::uint32_t value);

/// Appends a chunk: its length, name, data and the checksum over name and data.
void PutChunk(Bytes& png, const std::string& name, const Bytes& data);

/// The same with a length of the caller's choosing, which a hostile file may
/// set to anything, whatever data follows.
void PutChunk(Bytes& png, const std::string& name, const Bytes& data, std::uint32_t declared);
