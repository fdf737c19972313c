#include "formats/png/PngFilter.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {

using PngFilter::PaethPredictor;
using PngFilter::Type;

/// The zeros that stand for the line above the first line.
const unsigned char* ZerosOf(std::size_t length, std::vector<unsigned char>& zeros)
{
    zeros.assign(length, 0);
    return zeros.data();
}

/// The filter applied to line, byte by byte; at a line's start the first
/// pixelBytes bytes have no pixel to their left, which counts as zeros.
template <class Predict>
void Filter(const unsigned char* __restrict line, const unsigned char* __restrict above, std::size_t length,
            int pixelBytes, bool lineStart, unsigned char* __restrict out, Predict predict)
{
    const std::ptrdiff_t step = pixelBytes;
    const std::ptrdiff_t end = static_cast<std::ptrdiff_t>(length);
    const std::ptrdiff_t first = lineStart ? std::min(step, end) : 0;
    for (std::ptrdiff_t x = 0; x < first; ++x)
        out[x] = static_cast<unsigned char>(line[x] - predict(0, above[x], 0));
    // Signed, for a piece's left neighbour lies before line.
    for (std::ptrdiff_t x = first; x < end; ++x)
        out[x] = static_cast<unsigned char>(line[x] - predict(line[x - step], above[x], above[x - step]));
}

void ApplyFixed(Type type, const unsigned char* line, const unsigned char* above, std::size_t length, int pixelBytes,
                bool lineStart, unsigned char* out)
{
    switch (type)
    {
    case PngFilter::SUB:
        Filter(line, above, length, pixelBytes, lineStart, out, [](int a, int, int) { return a; });
        break;
    case PngFilter::UP:
        Filter(line, above, length, pixelBytes, lineStart, out, [](int, int b, int) { return b; });
        break;
    case PngFilter::AVERAGE:
        Filter(line, above, length, pixelBytes, lineStart, out, [](int a, int b, int) { return (a + b) >> 1; });
        break;
    case PngFilter::PAETH:
        Filter(line, above, length, pixelBytes, lineStart, out, PaethPredictor);
        break;
    default:
        Filter(line, above, length, pixelBytes, lineStart, out, [](int, int, int) { return 0; });
    }
}

/// How far the filtered bytes lie from zero, read as signed numbers.
unsigned long Distance(const unsigned char* bytes, std::size_t length)
{
    unsigned long sum = 0;
    for (std::size_t x = 0; x < length; ++x)
        sum += static_cast<unsigned long>(std::abs(static_cast<signed char>(bytes[x])));
    return sum;
}

} // namespace

namespace PngFilter
{

void Apply(Type type, const unsigned char* line, const unsigned char* above, std::size_t length, int pixelBytes,
           unsigned char* out)
{
    std::vector<unsigned char> zeros;
    if (!above)
        above = ZerosOf(length, zeros);
    if (type != ADAPTIVE)
    {
        out[0] = static_cast<unsigned char>(type);
        ApplyFixed(type, line, above, length, pixelBytes, true, out + 1);
        return;
    }
    // Each candidate is tried in out itself, a stretch at a time, and given
    // up once it is no better than the best so far: on drawn lines the best
    // comes to almost nothing early. The best is applied again unless it was
    // the last one tried to its end.
    constexpr std::size_t STRETCH = 256;
    Type best = NONE;
    int whole = -1;
    unsigned long least = ~0ul;
    for (int candidate = NONE; candidate <= PAETH; ++candidate)
    {
        unsigned long distance = 0;
        std::size_t from = 0;
        for (; from < length && distance < least; from += STRETCH)
        {
            const std::size_t stretch = std::min(STRETCH, length - from);
            ApplyFixed(static_cast<Type>(candidate), line + from, above + from, stretch, pixelBytes, from == 0,
                       out + 1 + from);
            distance += Distance(out + 1 + from, stretch);
        }
        whole = from >= length ? candidate : -1;
        if (distance < least)
        {
            least = distance;
            best = static_cast<Type>(candidate);
        }
    }
    out[0] = static_cast<unsigned char>(best);
    if (best != whole)
        ApplyFixed(best, line, above, length, pixelBytes, true, out + 1);
}

void Continue(Type type, const unsigned char* line, const unsigned char* above, std::size_t length, int pixelBytes,
              unsigned char* out)
{
    std::vector<unsigned char> zeros;
    if (!above)
        above = ZerosOf(length + static_cast<std::size_t>(pixelBytes), zeros) + pixelBytes;
    ApplyFixed(type, line, above, length, pixelBytes, false, out);
}

} // namespace PngFilter
