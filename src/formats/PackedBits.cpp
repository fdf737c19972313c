/*
 * Packs and unpacks values within single bytes, so bits must divide 8.
 */
#include "formats/PackedBits.h"

namespace PackedBits
{

void Put(unsigned char* row, std::size_t index, int bits, unsigned value)
{
    const std::size_t bit = index * bits;
    // Bits are only set, so the row must start zeroed. Value 1 of 4 bits shifts by 0, into the low
    // half.
    row[bit / 8] |= static_cast<unsigned char>(value << (8 - bits - bit % 8));
}

unsigned Get(const unsigned char* row, std::size_t index, int bits)
{
    const std::size_t bit = index * bits;
    return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

} // namespace PackedBits
