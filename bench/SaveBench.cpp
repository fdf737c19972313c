// What a PNG save costs for images the size of icons and sprites, where the
// work of choosing how to compress must not outweigh the compressing; large
// images are timed as whole processes by bench/compare. Each row also gives
// the bytes written, to set against another version's writer:
//   build/pixwell-save-bench [--benchmark_format=json]
#include "formats/png/PngWriter.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

/// A round icon on a transparent background, its edge smoothed, with a gradient inside.
wxImage Icon(int side, bool alpha)
{
    wxImage image(side, side);
    if (alpha)
        image.SetAlpha();
    const double centre = (side - 1) / 2.0;
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            const double outside = std::hypot(x - centre, y - centre) - side * 0.4;
            image.SetRGB(x, y, static_cast<unsigned char>(255 * x / side), static_cast<unsigned char>(255 * y / side), 96);
            if (alpha)
                image.SetAlpha(x, y, static_cast<unsigned char>(outside <= 0 ? 255 : outside >= 1 ? 0 : 255 * (1 - outside)));
            else if (outside > 0)
                image.SetRGB(x, y, 255, 0, 255);
        }
    }
    return image;
}

std::uint32_t Hash(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t h = x * 73856093u ^ y * 19349663u;
    h = (h ^ (h >> 13)) * 0x5bd1e995u;
    return h ^ (h >> 15);
}

/// Smooth shapes with a little grain in every sample, as a photograph has.
wxImage Photo(int side)
{
    wxImage image(side, side);
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            const double shade = std::sin(x * 6.0 / side) * std::cos(y * 5.0 / side);
            const int grain = static_cast<int>(Hash(x, y) % 9) - 4;
            const auto sample = [&](double base, double swing) {
                return static_cast<unsigned char>(std::lround(std::clamp(base + swing * shade + grain, 0.0, 255.0)));
            };
            image.SetRGB(x, y, sample(120, 90), sample(100, 60 * std::sin(x * 3.0 / side)), sample(80, -50));
        }
    }
    return image;
}

/// Sixteen flat colours in blocks of 8 × 8 pixels, as pixel art scaled up.
const unsigned char ART_COLOURS[16][3] = {{0, 0, 0},     {29, 43, 83},   {126, 37, 83},  {0, 135, 81},
                                          {171, 82, 54}, {95, 87, 79},   {194, 195, 199}, {255, 241, 232},
                                          {255, 0, 77},  {255, 163, 0},  {255, 236, 39}, {0, 228, 54},
                                          {41, 173, 255}, {131, 118, 156}, {255, 119, 168}, {255, 204, 170}};

wxImage PixelArt(int side)
{
    wxImage image(side, side);
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            const unsigned char* colour = ART_COLOURS[Hash(x / 8, y / 8) % 5 == 0 ? Hash(x / 8, y / 8) % 16 : (x / 32 + y / 32) % 3];
            image.SetRGB(x, y, colour[0], colour[1], colour[2]);
        }
    }
    return image;
}

/// What a palette file of the pixel art's colours leaves, so that a save keeps the palette.
PngRecord PaletteRecord()
{
    PngRecord record;
    record.colourType = PNG_COLOR_TYPE_PALETTE;
    record.bitDepth = 8;
    for (const unsigned char* colour : ART_COLOURS)
        record.palette.push_back({colour[0], colour[1], colour[2], 255});
    return record;
}

void Save(benchmark::State& state, const wxImage& image, const PngRecord* record)
{
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        bytes = 0;
        const bool written = PngFile::Write(image, record, [&bytes](const void*, std::size_t size) {
            bytes += size;
            return true;
        });
        if (!written)
            state.SkipWithError("the save failed");
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void SaveRgbPng(benchmark::State& state)
{
    Save(state, Icon(static_cast<int>(state.range(0)), false), nullptr);
}

void SaveRgbaPng(benchmark::State& state)
{
    Save(state, Icon(static_cast<int>(state.range(0)), true), nullptr);
}

void SavePhotoPng(benchmark::State& state)
{
    Save(state, Photo(static_cast<int>(state.range(0))), nullptr);
}

void SavePixelArtRgbPng(benchmark::State& state)
{
    Save(state, PixelArt(static_cast<int>(state.range(0))), nullptr);
}

void SavePixelArtPalettePng(benchmark::State& state)
{
    const PngRecord record = PaletteRecord();
    Save(state, PixelArt(static_cast<int>(state.range(0))), &record);
}

BENCHMARK(SaveRgbPng)->Arg(16)->Arg(32)->Arg(256)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveRgbaPng)->Arg(16)->Arg(32)->Arg(256)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SavePhotoPng)->Arg(32)->Arg(256)->Arg(512)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SavePixelArtRgbPng)->Arg(32)->Arg(256)->Arg(512)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SavePixelArtPalettePng)->Arg(32)->Arg(256)->Arg(512)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
