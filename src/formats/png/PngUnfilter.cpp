/*
 * Restores filtered PNG lines by adding to each byte the prediction made from bytes already
 * restored. Line picks the routine by filter type and pixel size. The routines that look left
 * carry the last restored pixel along, starting from zero, which is what the format takes for the
 * pixel left of a line. Each round loads its input before it stores, which is what lets the output
 * lie just before the input in one buffer.
 */
#include "formats/png/PngUnfilter.h"

#include "formats/png/PngFilter.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace {

using namespace PngFilter;

__m128i Load4(const unsigned char* at)
{
    std::int32_t value;
    std::memcpy(&value, at, 4);
    return _mm_cvtsi32_si128(value);
}

void Store4(unsigned char* at, __m128i value)
{
    const std::int32_t bytes = _mm_cvtsi128_si32(value);
    std::memcpy(at, &bytes, 4);
}

// A pixel of three bytes is moved as four: the fourth, the next pixel's
// first, is read before it is needed and written before it is right.

void Up(const unsigned char* in, const unsigned char* above, unsigned char* out, std::size_t length)
{
    // Up never looks left, so its bytes do not depend on each other: a line of 35 takes two rounds
    // of 16 and then 3 single bytes.
    std::size_t x = 0;
    for (; x + 16 <= length; x += 16)
    {
        const __m128i sum = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + x)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), sum);
    }
    for (; x < length; ++x)
        out[x] = static_cast<unsigned char>(in[x] + above[x]);
}

void SubPixels(const unsigned char* in, unsigned char* out, std::size_t length, std::size_t step)
{
    // With 3-byte pixels the fourth byte of left is a meaningless sum, but the next round's store
    // replaces it. With out one byte before in, that extra byte lands on in[x + 2], which is
    // already loaded.
    __m128i left = _mm_setzero_si128();
    for (std::size_t x = 0; x < length; x += step)
    {
        left = _mm_add_epi8(left, Load4(in + x));
        Store4(out + x, left);
    }
}

void AveragePixels(const unsigned char* in, const unsigned char* above, unsigned char* out, std::size_t length,
                   std::size_t step)
{
    const __m128i ones = _mm_set1_epi8(1);
    __m128i left = _mm_setzero_si128();
    for (std::size_t x = 0; x < length; x += step)
    {
        // PNG rounds the mean down, while the instruction rounds up: for left 5 and up 8 it gives
        // 7, the lowest bits differ, and 7 - 1 = 6.
        const __m128i up = Load4(above + x);
        // The rounded-up mean less the bit it rounded by: (left + up) / 2.
        const __m128i mean =
            _mm_sub_epi8(_mm_avg_epu8(left, up), _mm_and_si128(_mm_xor_si128(left, up), ones));
        left = _mm_add_epi8(Load4(in + x), mean);
        Store4(out + x, left);
    }
}

__m128i Absolute16(__m128i value)
{
    // SSE2 has no absolute value for 16-bit lanes; the larger of a value and its negative serves.
    return _mm_max_epi16(value, _mm_sub_epi16(_mm_setzero_si128(), value));
}

void PaethPixels(const unsigned char* in, const unsigned char* above, unsigned char* out, std::size_t length,
                 std::size_t step)
{
    // Here a is left, b above and c upper left. The estimate a + b - c lies |b - c| from a, |a -
    // c| from b and |(b - c) + (a - c)| from c. These reach 510, hence 16-bit lanes. For a = 10, b
    // = 20, c = 12 the distances are 8, 2 and 6, so b is taken.
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi16(0xFF);
    __m128i a = zero;
    __m128i c = zero;
    for (std::size_t x = 0; x < length; x += step)
    {
        const __m128i b = _mm_unpacklo_epi8(Load4(above + x), zero);
        const __m128i d = _mm_unpacklo_epi8(Load4(in + x), zero);
        const __m128i bc = _mm_sub_epi16(b, c);
        const __m128i ac = _mm_sub_epi16(a, c);
        const __m128i pa = Absolute16(bc);
        const __m128i pb = Absolute16(ac);
        const __m128i pc = Absolute16(_mm_add_epi16(bc, ac));
        const __m128i least = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        // a where pa is least, else b where pb is, else c: the format's order on ties.
        const __m128i isA = _mm_cmpeq_epi16(pa, least);
        const __m128i isB = _mm_cmpeq_epi16(pb, least);
        const __m128i bOrC = _mm_or_si128(_mm_and_si128(isB, b), _mm_andnot_si128(isB, c));
        const __m128i nearest = _mm_or_si128(_mm_and_si128(isA, a), _mm_andnot_si128(isA, bOrC));
        // The mask wraps the sum as the format wants: 200 + 100 = 300 becomes 44, where the
        // saturating pack alone would store 255.
        a = _mm_and_si128(_mm_add_epi16(d, nearest), low);
        Store4(out + x, _mm_packus_epi16(a, a));
        c = b;
    }
}

/// Sub, Average and Paeth a byte at a time, for pixels of one byte.
void Bytewise(unsigned type, const unsigned char* in, const unsigned char* above, unsigned char* out, std::size_t length)
{
    int left = 0;
    int upLeft = 0;
    for (std::size_t x = 0; x < length; ++x)
    {
        const int up = above[x];
        int predicted = left;
        if (type == AVERAGE)
            predicted = (left + up) >> 1;
        if (type == PAETH)
            predicted = PaethPredictor(left, up, upLeft);
        left = (in[x] + predicted) & 0xFF;
        out[x] = static_cast<unsigned char>(left);
        upLeft = up;
    }
}

} // namespace

namespace PngUnfilter
{

bool Line(unsigned type, const unsigned char* in, const unsigned char* above, unsigned char* out, std::size_t length,
          int pixelBytes)
{
    const std::size_t step = static_cast<std::size_t>(pixelBytes);
    switch (type)
    {
    case NONE:
        std::memmove(out, in, length);
        return true;
    case UP:
        Up(in, above, out, length);
        return true;
    case SUB:
    case AVERAGE:
    case PAETH:
        // Registers would not do for one-byte pixels: with out one byte before in, a 4-byte store
        // would overwrite two input bytes not yet read.
        if (step == 1)
            Bytewise(type, in, above, out, length);
        else if (type == SUB)
            SubPixels(in, out, length, step);
        else if (type == AVERAGE)
            AveragePixels(in, above, out, length, step);
        else
            PaethPixels(in, above, out, length, step);
        return true;
    default:
        return false;
    }
}

} // namespace PngUnfilter
