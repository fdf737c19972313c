// What the start pays to read a settings file, for the worst files we know: a
// damaged file must cost no more than a glance, whatever it holds.
//   build/pixwell-settings-bench [--benchmark_format=json]
#include "services/SettingsRepair.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// Each case's text begins with these well-formed lines, whatever follows them.
const std::string CLEAN = "psz=13\nshowgrid=1\nRecentCount=1\nRecentFile_0=/pictures/icon.xpm\n";

std::string Repeated(const std::string& text, std::size_t times)
{
    std::string repeated;
    repeated.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

std::string Junk(std::size_t size)
{
    // The fixed seed gives the same bytes on every run, so timings stay comparable.
    std::mt19937 random(7);
    std::string junk(size, '\0');
    for (char& c : junk)
        c = static_cast<char>(random());
    return junk;
}

std::string DistinctKeys(std::size_t size)
{
    std::string text = CLEAN;
    // Adds lines such as Key0=/pictures/0.xpm, no key twice, until size is reached; the last may
    // overshoot it.
    for (int key = 0; text.size() < size; ++key)
        text += "Key" + std::to_string(key) + "=/pictures/" + std::to_string(key) + ".xpm\n";
    return text;
}

std::string ProbeNames(std::size_t size)
{
    std::string text = DistinctKeys(size);
    // One last line without an equals sign, _0__1_ up to _19999_: 128,890 bytes, bringing the
    // 900,000 asked for to about 1 MB.
    for (int probe = 0; probe < 20000; ++probe)
        text += "_" + std::to_string(probe) + "_";
    return text + "\n";
}

/// Reads the settings file holding text, written anew before each reading
/// (a damaged one is set aside by the reading).
void ReadSettings(benchmark::State& state, const std::string& text)
{
    // mkdtemp writes the name over the X's, so this must be a writable array.
    char folder[] = "/tmp/pixwell-settings-XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    const std::string path = std::string(folder) + "/.Pixwell";
    for (auto _ : state)
    {
        state.PauseTiming();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the clock resumes.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReadSettingsFile(path));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    std::remove(path.c_str());
    // Fails harmlessly when no reading set a file aside; rmdir needs an empty folder, so both
    // names go first.
    std::remove((path + ".damaged").c_str());
    rmdir(folder);
}

} // namespace

// The text is built before the timed loop starts, so making it is not measured.
BENCHMARK_CAPTURE(ReadSettings, clean, CLEAN)->Unit(benchmark::kMillisecond);
// With the opening quote the line holds 524,001 quotes, an odd number, so one stays unpaired.
BENCHMARK_CAPTURE(ReadSettings, quotes_1MB, CLEAN + "x=\"" + Repeated("a\"", 524000) + "\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadSettings, junk_1MB, CLEAN + Junk(1040000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadSettings, distinct_keys_1MB, DistinctKeys(1040000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadSettings, probe_names_1MB, ProbeNames(900000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadSettings, distinct_keys_2MB, DistinctKeys(2u << 20))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadSettings, junk_16MB, CLEAN + Junk(16u << 20))->Unit(benchmark::kMillisecond);
// Ten bytes times 10,485,760 is 100 MiB, one key repeated throughout.
BENCHMARK_CAPTURE(ReadSettings, short_lines_100MB, CLEAN + Repeated("Key=value\n", 10u << 20))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadSettings, one_line_100MB, CLEAN + "RecentFile_1=/" + std::string(100u << 20, 'a') + "\n")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
