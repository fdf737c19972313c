// The floor of opening a PNG on this machine: only the work no decoder can
// skip, for bench/compare to set the program's open against. It reads the
// file, gathers its image data, inflates it whole with libdeflate and
// unfilters the lines into that one buffer, with plain loops; it checks
// nothing it need not and makes no image. 8-bit, not interlaced files only:
//   build/png-floor FILE
#include "HugePages.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::uint32_t BigEndian32(const unsigned char* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

/// Each filter its own loop, the first pixel's bytes apart: nothing is
/// decided inside a line.
void Unfilter(unsigned char* raw, std::size_t height, std::size_t length, std::size_t step)
{
    const std::vector<unsigned char> zeros(length);
    for (std::size_t y = 0; y < height; ++y)
    {
        unsigned char* line = raw + y * (length + 1) + 1;
        const unsigned char* above = y > 0 ? line - (length + 1) : zeros.data();
        switch (line[-1])
        {
        case 1:
            for (std::size_t x = step; x < length; ++x)
                line[x] = static_cast<unsigned char>(line[x] + line[x - step]);
            break;
        case 2:
            for (std::size_t x = 0; x < length; ++x)
                line[x] = static_cast<unsigned char>(line[x] + above[x]);
            break;
        case 3:
            for (std::size_t x = 0; x < step; ++x)
                line[x] = static_cast<unsigned char>(line[x] + (above[x] >> 1));
            for (std::size_t x = step; x < length; ++x)
                line[x] = static_cast<unsigned char>(line[x] + ((line[x - step] + above[x]) >> 1));
            break;
        case 4:
            for (std::size_t x = 0; x < step; ++x)
                line[x] = static_cast<unsigned char>(line[x] + above[x]);
            for (std::size_t x = step; x < length; ++x)
            {
                const int a = line[x - step];
                const int b = above[x];
                const int c = above[x - step];
                const int pa = std::abs(b - c);
                const int pb = std::abs(a - c);
                const int pc = std::abs(a + b - 2 * c);
                line[x] = static_cast<unsigned char>(line[x] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
            }
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::FILE* file = argc == 2 ? std::fopen(argv[1], "rb") : nullptr;
    if (!file)
        return 2;
    std::fseek(file, 0, SEEK_END);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    const bool read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!read || bytes.size() < 33 || bytes[24] != 8 || bytes[28] != 0)
        return 1;
    const std::size_t width = BigEndian32(&bytes[16]);
    const std::size_t height = BigEndian32(&bytes[20]);
    const int samples[] = {1, 0, 3, 1, 2, 0, 4};
    const std::size_t step = bytes[25] <= 6 ? static_cast<std::size_t>(samples[bytes[25]]) : 0;
    std::vector<unsigned char> data;
    for (std::size_t at = 8; at + 12 <= bytes.size();)
    {
        const std::size_t length = BigEndian32(&bytes[at]);
        if (std::memcmp(&bytes[at + 4], "IDAT", 4) == 0)
            data.insert(data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 8),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        at += 12 + length;
    }
    const std::size_t length = width * step;
    unsigned char* raw = static_cast<unsigned char*>(HugePagesMalloc(height * (length + 1)));
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (step == 0 || !raw || !inflater ||
        libdeflate_zlib_decompress(inflater, data.data(), data.size(), raw, height * (length + 1), nullptr) !=
            LIBDEFLATE_SUCCESS)
        return 1;
    Unfilter(raw, height, length, step);
    libdeflate_free_decompressor(inflater);
    std::free(raw);
    return 0;
}
