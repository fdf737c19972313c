#include "formats/png/PngDirect.h"

#include "formats/LargeBuffer.h"
#include "formats/png/PngUnfilter.h"

#include <emmintrin.h>
#include <libdeflate.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr std::size_t RUN = 16;

using Buffer = LargeBuffer::Bytes;

/// A buffer of size bytes and a few more, for whole words written at its end.
Buffer Allocate(std::size_t size)
{
    return LargeBuffer::Allocate(size + PngUnfilter::SLACK);
}

// libdeflate checks the stream's header and Adler-32 and says how much it
// read; the output must come out exactly the size of the lines. A window
// declared below 32 KiB is left to libpng, whose zlib holds a stream to it.
bool Inflate(const PngGather& file, unsigned char* out, std::size_t size)
{
    if (file.DataSize() < 2 || (file.Data()[0] >> 4) != 7)
        return false;
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater)
        return false;
    std::size_t read = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress_ex(inflater, file.Data(), file.DataSize(), out, size, &read, nullptr);
    libdeflate_free_decompressor(inflater);
    return result == LIBDEFLATE_SUCCESS && read == file.DataSize();
}

/// The lines of the inflated image data, unfiltered one after another.
struct Lines
{
    unsigned char* raw;
    std::size_t length;
    int pixelBytes;
    /// The line above the first: zeros, from pages the system gives zeroed.
    Buffer zeros;

    Lines(unsigned char* bytes, std::size_t lineLength, int bytesPerPixel)
        : raw(bytes), length(lineLength), pixelBytes(bytesPerPixel),
          zeros(static_cast<unsigned char*>(std::calloc(lineLength + PngUnfilter::SLACK, 1)))
    {
        if (!zeros)
            throw std::bad_alloc();
    }

    const unsigned char* In(std::size_t y) const { return raw + y * (length + 1) + 1; }
    unsigned Type(std::size_t y) const { return raw[y * (length + 1)]; }
};

/// RGB lines unfiltered each into its place in the image's own buffer, the
/// first line's bytes and type byte moved down, and so on.
bool RgbInPlace(Lines& lines, std::size_t height)
{
    for (std::size_t y = 0; y < height; ++y)
    {
        unsigned char* out = lines.raw + y * lines.length;
        const unsigned char* above = y > 0 ? out - lines.length : lines.zeros.get();
        if (!PngUnfilter::Line(lines.Type(y), lines.In(y), above, out, lines.length, lines.pixelBytes))
            return false;
    }
    return true;
}

/// Lines unfiltered into two rows that take turns, each then handed to put
/// with its number: for pixels that change size on their way to the image.
template <class Put>
bool ThroughRows(Lines& lines, std::size_t height, Put put)
{
    const Buffer rows[2] = {Allocate(lines.length), Allocate(lines.length)};
    if (!rows[0] || !rows[1])
        return false;
    for (std::size_t y = 0; y < height; ++y)
    {
        unsigned char* out = rows[y % 2].get();
        const unsigned char* above = y > 0 ? rows[(y + 1) % 2].get() : lines.zeros.get();
        if (!PngUnfilter::Line(lines.Type(y), lines.In(y), above, out, lines.length, lines.pixelBytes))
            return false;
        put(y, out);
    }
    return true;
}

/// An RGB file's colour key as an alpha channel: libpng compares each sample
/// with the key's low byte.
void KeyToAlpha(const unsigned char* rgb, std::size_t count, const std::vector<std::uint16_t>& key, unsigned char* alpha)
{
    const unsigned char r = static_cast<unsigned char>(key[0]);
    const unsigned char g = static_cast<unsigned char>(key[1]);
    const unsigned char b = static_cast<unsigned char>(key[2]);
    for (std::size_t i = 0; i < count; ++i, rgb += 3)
        alpha[i] = rgb[0] == r && rgb[1] == g && rgb[2] == b ? 0 : 255;
}

/// Every index's colour and alpha: the palette's, with indices past it black
/// and opaque, as libpng expands them.
std::vector<ImagePixels::Rgba> PaletteTable(const PngRecord& record)
{
    std::vector<ImagePixels::Rgba> table(256, ImagePixels::Rgba{0, 0, 0, 255});
    for (std::size_t i = 0; i < record.palette.size() && i < table.size(); ++i)
        table[i] = record.palette[i];
    return table;
}

/// Sixteen pixels of each entry's colour, as the image stores them: most
/// groups of sixteen pixels of pixel art are of one colour.
std::vector<unsigned char> RunsOf(const std::vector<ImagePixels::Rgba>& table)
{
    std::vector<unsigned char> runs(table.size() * RUN * 3);
    for (std::size_t entry = 0; entry < table.size(); ++entry)
    {
        for (std::size_t i = 0; i < RUN * 3; ++i)
            runs[entry * RUN * 3 + i] = table[entry][i % 3];
    }
    return runs;
}

/// A line of palette indices as RGB: a group of sixteen of one index in
/// three stores, others a pixel at a time, each entry's four bytes stored
/// whole and the fourth overwritten by the next pixel's.
void Expand(const unsigned char* row, std::size_t width, const std::vector<ImagePixels::Rgba>& table,
            const std::vector<unsigned char>& runs, unsigned char* out)
{
    std::size_t x = 0;
    for (; x + RUN <= width; x += RUN, out += 3 * RUN)
    {
        const __m128i indices = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(indices, _mm_set1_epi8(static_cast<char>(row[x])))) == 0xFFFF)
        {
            const unsigned char* run = runs.data() + row[x] * RUN * 3;
            for (int part = 0; part < 3; ++part)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out) + part,
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(run) + part));
            continue;
        }
        for (std::size_t k = 0; k < RUN; ++k)
            std::memcpy(out + 3 * k, table[row[x + k]].data(), 4);
    }
    for (; x < width; ++x, out += 3)
        std::memcpy(out, table[row[x]].data(), 4);
}

} // namespace

namespace PngDirect
{

bool Decode(const PngGather& file, const PngRecord& record, bool withAlpha, wxImage& image)
{
    const std::size_t width = file.Width();
    const std::size_t height = file.Height();
    const int colourType = file.ColourType();
    const int pixelBytes = file.PixelBytes();
    const std::size_t length = width * pixelBytes;
    const std::size_t size = height * (length + 1);
    // A palette file's lines are inflated into the end of the image's own
    // buffer, which its pixels fill from the start faster than they read.
    const bool palette = colourType == 3;
    Buffer raw = Allocate(palette ? 3 * width * height : size);
    Buffer alpha = withAlpha ? Allocate(width * height) : nullptr;
    unsigned char* const inflated = palette ? raw.get() + 3 * width * height - size : raw.get();
    if (!raw || (withAlpha && !alpha) || !Inflate(file, inflated, size))
        return false;
    Lines lines(inflated, length, pixelBytes);
    bool unfiltered = false;
    if (colourType == 2)
    {
        unfiltered = RgbInPlace(lines, height);
        if (unfiltered && withAlpha)
            KeyToAlpha(raw.get(), width * height, record.colourKey, alpha.get());
    }
    else if (colourType == 6)
    {
        // The RGB of each line goes down into the inflated buffer, below the next line's bytes.
        unsigned char* const into = raw.get();
        unsigned char* const alphas = alpha.get();
        unfiltered = ThroughRows(lines, height, [into, alphas, width](std::size_t y, const unsigned char* row) {
            // Each pixel's four bytes are stored whole, the fourth overwritten by the next pixel.
            unsigned char* out = into + 3 * width * y;
            unsigned char* a = alphas + width * y;
            for (std::size_t x = 0; x < width; ++x, row += 4, out += 3)
            {
                std::memcpy(out, row, 4);
                a[x] = row[3];
            }
        });
    }
    else
    {
        const std::vector<ImagePixels::Rgba> table = PaletteTable(record);
        const std::vector<unsigned char> runs = RunsOf(table);
        unsigned char* const into = raw.get();
        unsigned char* const alphas = alpha.get();
        unfiltered = ThroughRows(lines, height, [&](std::size_t y, const unsigned char* row) {
            Expand(row, width, table, runs, into + 3 * width * y);
            if (alphas)
            {
                unsigned char* a = alphas + width * y;
                for (std::size_t x = 0; x < width; ++x)
                    a[x] = table[row[x]][3];
            }
        });
    }
    if (!unfiltered)
        return false;
    // Giving memory back from the end of a block costs nothing to copy; a
    // failure to shrink leaves the block as it was.
    if (unsigned char* smaller = static_cast<unsigned char*>(std::realloc(raw.get(), 3 * width * height)))
    {
        raw.release();
        raw.reset(smaller);
    }
    if (!image.Create(static_cast<int>(width), static_cast<int>(height), raw.get(), false))
        return false;
    raw.release();
    if (alpha)
        image.SetAlpha(alpha.release(), false);
    return true;
}

} // namespace PngDirect
