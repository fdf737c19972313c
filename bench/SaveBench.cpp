// What a PNG save costs for images the size of icons and sprites, where the
// work of choosing how to compress must not outweigh the compressing; large
// images are timed as whole processes by bench/compare.
//   build/pixwell-save-bench [--benchmark_format=json]
#include "formats/png/PngWriter.h"

#include <benchmark/benchmark.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cmath>
#include <cstddef>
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

void SavePng(benchmark::State& state, bool alpha)
{
    const wxImage image = Icon(static_cast<int>(state.range(0)), alpha);
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        bytes = 0;
        const bool written = PngFile::Write(image, nullptr, [&bytes](const void*, std::size_t size) {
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
    SavePng(state, false);
}

void SaveRgbaPng(benchmark::State& state)
{
    SavePng(state, true);
}

BENCHMARK(SaveRgbPng)->Arg(16)->Arg(32)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveRgbaPng)->Arg(16)->Arg(32)->Arg(256)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
