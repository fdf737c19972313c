#pragma once

#include <cstddef>

/// Values of fewer than 8 bits packed into a row of bytes, first value in the
/// highest bits, as BMP and PNG both store palette indices and grey samples
/// of 1, 2 or 4 bits (and, the same way, whole bytes of 8 bits).
namespace PackedBits
{

/// Ors value, of the given bits, in as the row's index-th value.
void Put(unsigned char* row, std::size_t index, int bits, unsigned value);

/// The row's index-th value of the given bits.
unsigned Get(const unsigned char* row, std::size_t index, int bits);

} // namespace PackedBits
