#include "formats/png/PngDeflate.h"

#include "formats/png/PngFilter.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace {

/// How deflate finds repeats: zlib's run-length strategy, which looks only one
/// pixel back and is fast and small on smooth images and filtered flat ones,
/// or libdeflate's full search, which dithered images need.
enum class Engine
{
    RUNS,
    SEARCH
};

struct Method
{
    PngFilter::Type filter;
    Engine engine;
};

constexpr int SEARCH_LEVEL = 6;
/// The filtered bytes the choice is made on, at most, but that its groups
/// take whole pieces of lines: each may pass its share by the piece that fills it.
constexpr std::size_t SAMPLE_BYTES = std::size_t(128) << 10;
/// Images of fewer filtered bytes are compressed as libpng does, without sampling.
constexpr std::size_t SMALL_BYTES = std::size_t(64) << 10;
constexpr std::size_t SAMPLE_GROUPS = 8;
/// The bytes of each group that tell drawn lines from others.
constexpr std::size_t PROBE_BYTES = 2048;

/// Pieces of lines (PngScanlines) first to end (not included).
struct Pieces
{
    std::size_t first;
    std::size_t end;
};

/// A band deflated: the stream, and the checksum and length of what it holds.
struct Deflated
{
    std::vector<unsigned char> stream;
    std::uint32_t adler = 1;
    std::size_t length = 0;
};

PngDeflate::Tuning s_tuning;

/// Appends the piece's bytes filtered to out, with the filter's type byte where it starts a line.
void Append(const PngScanlines& lines, std::size_t piece, PngFilter::Type filter, const unsigned char* bytes,
            const unsigned char* above, std::vector<unsigned char>& out)
{
    const std::size_t length = lines.Length(piece);
    const bool start = lines.StartsLine(piece);
    const std::size_t at = out.size();
    out.resize(at + length + (start ? 1 : 0));
    if (start)
        PngFilter::Apply(filter, bytes, above, length, lines.PixelBytes(), out.data() + at);
    else
        PngFilter::Continue(filter, bytes, above, length, lines.PixelBytes(), out.data() + at);
}

/// Appends the pieces, filtered, to out; the line above the first is filtered
/// against as the file has it. A piece right below the one before it (a
/// whole line below a whole line) is packed once for both.
void Filter(const PngScanlines& lines, Pieces range, PngFilter::Type filter, std::vector<unsigned char>& out)
{
    std::vector<unsigned char> scratch[3] = {std::vector<unsigned char>(lines.ScratchLength()),
                                             std::vector<unsigned char>(lines.ScratchLength()),
                                             std::vector<unsigned char>(lines.ScratchLength())};
    const unsigned char* previous = nullptr;
    for (std::size_t piece = range.first, which = 0; piece < range.end; ++piece, which ^= 1)
    {
        const unsigned char* above = nullptr;
        if (lines.HasAbove(piece))
        {
            const std::size_t up = lines.Above(piece);
            above = up + 1 == piece && previous ? previous : lines.Bytes(up, scratch[2].data());
        }
        const unsigned char* bytes = lines.Bytes(piece, scratch[which].data());
        Append(lines, piece, filter, bytes, above, out);
        previous = bytes;
    }
}

/// A final deflate stream made one that another may follow, as zlib's sync
/// flush leaves it: its last block no longer marked last, then an empty
/// stored block, which ends on a byte boundary. zlib's inflate, stopping at
/// each block's end, tells where the last block starts.
bool LeaveOpen(std::vector<unsigned char>& stream)
{
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        return false;
    std::vector<unsigned char> ignored(std::size_t(1) << 16);
    z.next_in = stream.data();
    z.avail_in = static_cast<uInt>(stream.size());
    std::size_t lastBlock = 0;
    int padding = 0;
    int result = Z_OK;
    while (result == Z_OK)
    {
        z.next_out = ignored.data();
        z.avail_out = static_cast<uInt>(ignored.size());
        result = inflate(&z, Z_BLOCK);
        // At a block's end inflate tells the bits left unread in the last
        // byte, and whether that block was the last.
        const bool blockEnd = result == Z_OK && (z.data_type & 128) != 0;
        if (blockEnd && (z.data_type & 64) != 0)
            padding = z.data_type & 7;
        else if (blockEnd)
            lastBlock = static_cast<std::size_t>(z.total_in) * 8 - (z.data_type & 7);
    }
    const bool whole = result == Z_STREAM_END && z.total_in == stream.size();
    inflateEnd(&z);
    if (!whole)
        return false;
    stream[lastBlock / 8] &= static_cast<unsigned char>(~(1u << (lastBlock % 8)));
    // The stored block's three header bits, all zero, go in the last byte's
    // padding when they fit, else in a byte of their own: the padding is
    // cleared, since nothing says a compressor leaves it zero.
    stream.back() &= static_cast<unsigned char>(0xFF >> padding);
    if (padding < 3)
        stream.push_back(0);
    stream.insert(stream.end(), {0, 0, 0xFF, 0xFF});
    return true;
}

/// The compressors of one thread, made on first use and kept while it
/// lives: the calling thread's serve all its saves, a helper's only the bands
/// it takes in one save. Making them costs more than compressing an icon.
class Deflater
{
public:
    Deflater() : m_search(libdeflate_alloc_compressor(SEARCH_LEVEL))
    {
        m_zlibReady = deflateInit2(&m_zlib, RUNS_LEVEL, Z_DEFLATED, -15, 9, Z_RLE) == Z_OK;
    }
    ~Deflater()
    {
        libdeflate_free_compressor(m_search);
        if (m_zlibReady)
            deflateEnd(&m_zlib);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    /// Deflates raw into deflated: a final stream for the last band, else one that the next band's follows.
    bool Deflate(Engine engine, const std::vector<unsigned char>& raw, bool last, Deflated& deflated)
    {
        const bool done = engine == Engine::RUNS ? Zlib(RUNS_LEVEL, Z_RLE, raw, last, deflated.stream)
                                                 : Search(raw, last, deflated.stream);
        return done && Keep(raw, deflated);
    }

    /// Lets go of the output room past what a small save needs: the
    /// compressors stay, for the next save, but not a band's worth of bytes.
    void Shrink()
    {
        if (m_roomSize > KEPT_BYTES)
        {
            m_room.reset();
            m_roomSize = 0;
        }
    }

    /// Deflates a whole small image as libpng does at the level that its
    /// files came out no larger than other tools' at: zlib's level 7, with
    /// its strategy for filtered lines when they are.
    bool DeflateAsLibpng(const std::vector<unsigned char>& raw, bool filtered, Deflated& deflated)
    {
        return Zlib(7, filtered ? Z_FILTERED : Z_DEFAULT_STRATEGY, raw, true, deflated.stream) && Keep(raw, deflated);
    }

private:
    static constexpr int RUNS_LEVEL = 6;
    static constexpr std::size_t KEPT_BYTES = std::size_t(64) << 10;
    /// zlib's output goes into the stream this much at a time, which the
    /// stream of a drawn image rarely outgrows.
    static constexpr std::size_t ZLIB_STEP = std::size_t(16) << 10;

    static bool Keep(const std::vector<unsigned char>& raw, Deflated& deflated)
    {
        deflated.adler = libdeflate_adler32(1, raw.data(), raw.size());
        deflated.length = raw.size();
        return true;
    }

    bool Zlib(int level, int strategy, const std::vector<unsigned char>& raw, bool last, std::vector<unsigned char>& stream)
    {
        if (!m_zlibReady || deflateReset(&m_zlib) != Z_OK || deflateParams(&m_zlib, level, strategy) != Z_OK)
            return false;
        stream.clear();
        m_zlib.next_in = const_cast<unsigned char*>(raw.data());
        m_zlib.avail_in = static_cast<uInt>(raw.size());
        int result = Z_OK;
        // More room while zlib fills what it has: a flush is done once some is left over.
        do
        {
            const std::size_t at = stream.size();
            stream.resize(at + ZLIB_STEP);
            m_zlib.next_out = stream.data() + at;
            m_zlib.avail_out = static_cast<uInt>(ZLIB_STEP);
            result = deflate(&m_zlib, last ? Z_FINISH : Z_SYNC_FLUSH);
            stream.resize(stream.size() - m_zlib.avail_out);
        } while (result == Z_OK && m_zlib.avail_out == 0);
        return last ? result == Z_STREAM_END : result == Z_OK && m_zlib.avail_in == 0;
    }

    /// libdeflate wants room for the worst case, which is the band's size
    /// again: it is kept for the thread's next band, and only the stream copied.
    bool Search(const std::vector<unsigned char>& raw, bool last, std::vector<unsigned char>& stream)
    {
        if (!m_search)
            return false;
        const std::size_t bound = libdeflate_deflate_compress_bound(m_search, raw.size());
        if (bound > m_roomSize)
        {
            m_room.reset(new unsigned char[bound]);
            m_roomSize = bound;
        }
        const std::size_t size = libdeflate_deflate_compress(m_search, raw.data(), raw.size(), m_room.get(), m_roomSize);
        stream.assign(m_room.get(), m_room.get() + size);
        return size > 0 && (last || LeaveOpen(stream));
    }

    libdeflate_compressor* m_search;
    z_stream m_zlib{};
    bool m_zlibReady;
    std::unique_ptr<unsigned char[]> m_room;
    std::size_t m_roomSize = 0;
};

Deflater& ThisThreadsDeflater()
{
    thread_local Deflater deflater;
    return deflater;
}

std::size_t FilteredBytes(const PngScanlines& lines, Pieces range)
{
    std::size_t bytes = 0;
    for (std::size_t piece = range.first; piece < range.end; ++piece)
        bytes += lines.Length(piece) + (lines.StartsLine(piece) ? 1 : 0);
    return bytes;
}

/// The groups of pieces the choice is made on, spread over the image of
/// total filtered bytes: an eighth of it, within bounds, so that choosing
/// costs a fraction of compressing.
std::vector<Pieces> SampleOf(const PngScanlines& lines, std::size_t total)
{
    const std::size_t count = lines.Count();
    const std::size_t bytes = std::clamp(total / 8, SMALL_BYTES, SAMPLE_BYTES);
    std::vector<Pieces> groups;
    for (std::size_t g = 0; g < SAMPLE_GROUPS; ++g)
    {
        Pieces group{std::max(g * count / SAMPLE_GROUPS, groups.empty() ? 0 : groups.back().end), 0};
        std::size_t taken = 0;
        for (group.end = group.first; group.end < count && taken < bytes / SAMPLE_GROUPS; ++group.end)
            taken += lines.Length(group.end) + 1;
        groups.push_back(group);
    }
    return groups;
}

/// The method that makes the sample smallest. The filter is chosen by what
/// the fast run-length compressor makes of each, then the full search tried
/// on that filter: filters rank alike under both. The per-line choice needs
/// whole lines.
Method Choose(const PngScanlines& lines, std::size_t total, PngDeflate::Compressor forced)
{
    std::vector<PngFilter::Type> filters = {PngFilter::NONE, PngFilter::SUB, PngFilter::UP, PngFilter::PAETH};
    if (lines.WholeLines())
        filters.push_back(PngFilter::ADAPTIVE);
    const std::vector<Pieces> sample = SampleOf(lines, total);
    Deflater& deflater = ThisThreadsDeflater();
    Method best{PngFilter::NONE, Engine::RUNS};
    std::size_t least = SIZE_MAX;
    std::vector<unsigned char> raw;
    std::vector<unsigned char> bestRaw;
    Deflated trial;
    for (const PngFilter::Type filter : filters)
    {
        raw.clear();
        for (const Pieces& group : sample)
            Filter(lines, group, filter, raw);
        if (!deflater.Deflate(Engine::RUNS, raw, true, trial) || trial.stream.size() >= least)
            continue;
        least = trial.stream.size();
        best = {filter, Engine::RUNS};
        std::swap(raw, bestRaw);
    }
    if (forced != PngDeflate::Compressor::CHOSEN)
        best.engine = forced == PngDeflate::Compressor::RUNS ? Engine::RUNS : Engine::SEARCH;
    else if (deflater.Deflate(Engine::SEARCH, bestRaw, true, trial) && trial.stream.size() < least)
        best.engine = Engine::SEARCH;
    return best;
}

/// An image whole, in one band, as libpng writes it by default: each line
/// with its own best filter, but for palette indices and samples below 8
/// bits, which filters only scramble. A few kilobytes, or a band of drawn
/// lines, cost less to compress so than to sample.
bool DeflateSmall(const PngScanlines& lines, std::size_t total, bool filterable, Deflated& deflated)
{
    std::vector<unsigned char> raw;
    raw.reserve(total);
    Filter(lines, {0, lines.Count()}, filterable ? PngFilter::ADAPTIVE : PngFilter::NONE, raw);
    return ThisThreadsDeflater().DeflateAsLibpng(raw, filterable, deflated);
}

/// Whether most bytes of a few spread pieces repeat the pixel to their left,
/// as in drawn images and gradients along one axis. On such lines libpng's
/// way is both fast and small, and sampling costs more than it finds.
bool MostlyRuns(const PngScanlines& lines)
{
    std::vector<unsigned char> scratch(lines.ScratchLength());
    const std::size_t step = static_cast<std::size_t>(lines.PixelBytes());
    std::size_t repeated = 0;
    std::size_t seen = 0;
    for (std::size_t g = 0; g < SAMPLE_GROUPS; ++g)
    {
        const std::size_t piece = g * lines.Count() / SAMPLE_GROUPS;
        const unsigned char* bytes = lines.Bytes(piece, scratch.data());
        const std::size_t length = std::min(lines.Length(piece), PROBE_BYTES);
        for (std::size_t x = step; x < length; ++x)
            repeated += bytes[x] == bytes[x - step] ? 1 : 0;
        seen += length;
    }
    return 2 * repeated >= seen;
}

/// Consecutive pieces of at least bandBytes filtered bytes, the last band
/// taking what is left; one band at least.
std::vector<Pieces> BandsOf(const PngScanlines& lines, std::size_t bandBytes)
{
    std::vector<Pieces> bands;
    std::size_t first = 0;
    std::size_t bytes = 0;
    for (std::size_t piece = 0; piece < lines.Count(); ++piece)
    {
        bytes += lines.Length(piece) + (lines.StartsLine(piece) ? 1 : 0);
        if (bytes >= bandBytes)
        {
            bands.push_back({first, piece + 1});
            first = piece + 1;
            bytes = 0;
        }
    }
    if (first < lines.Count() || bands.empty())
        bands.push_back({first, lines.Count()});
    return bands;
}

/// Deflates every band, on as many threads as there are cores and bands:
/// each takes the next band not yet taken. False when one failed.
bool DeflateBands(const PngScanlines& lines, Method method, const std::vector<Pieces>& bands, std::size_t bandBytes,
                  std::vector<Deflated>& out)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&]() {
        std::vector<unsigned char> raw;
        for (std::size_t band = next++; band < bands.size() && !failed; band = next++)
        {
            try
            {
                raw.clear();
                raw.reserve(bandBytes + PngDeflate::PIECE_BYTES);
                Filter(lines, bands[band], method.filter, raw);
                if (!ThisThreadsDeflater().Deflate(method.engine, raw, band + 1 == bands.size(), out[band]))
                    failed = true;
            }
            catch (const std::bad_alloc&)
            {
                failed = true;
            }
        }
    };
    const std::size_t workers = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), bands.size());
    std::vector<std::thread> helpers;
    try
    {
        helpers.reserve(workers);
        while (helpers.size() + 1 < workers)
            helpers.emplace_back(work);
    }
    catch (...)
    {
        // Fewer threads, or none, only take longer: the bands left are this thread's.
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    return !failed;
}

/// The bands' streams as one zlib stream: a header before, the checksum of all after.
void Join(std::vector<Deflated>& bands, std::vector<std::vector<unsigned char>>& pieces)
{
    std::uint32_t adler = 1;
    pieces.clear();
    for (Deflated& band : bands)
    {
        adler = static_cast<std::uint32_t>(adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length)));
        pieces.push_back(std::move(band.stream));
    }
    // The zlib header: deflate with a window of 32 KiB. The level it names, the
    // default, only informs; readers ignore it, whichever compressor made the bands.
    pieces.front().insert(pieces.front().begin(), {0x78, 0x9C});
    for (int shift = 24; shift >= 0; shift -= 8)
        pieces.back().push_back(static_cast<unsigned char>(adler >> shift));
}

} // namespace

namespace PngDeflate
{

void SetTuning(const Tuning& tuning)
{
    s_tuning = tuning;
}

bool Compress(const PngScanlines& lines, bool filterable, std::vector<std::vector<unsigned char>>& pieces)
{
    const Tuning tuning = s_tuning;
    bool compressed = false;
    try
    {
        std::vector<Deflated> deflated(1);
        const std::size_t total = FilteredBytes(lines, {0, lines.Count()});
        // libpng's way chooses a filter for each whole line.
        const bool asLibpng =
            lines.WholeLines() && (total <= SMALL_BYTES || (total <= tuning.bandBytes && MostlyRuns(lines)));
        if (asLibpng && tuning.compressor == Compressor::CHOSEN)
            compressed = DeflateSmall(lines, total, filterable, deflated[0]);
        else
        {
            const std::vector<Pieces> bands = BandsOf(lines, tuning.bandBytes);
            deflated.resize(bands.size());
            compressed = DeflateBands(lines, Choose(lines, total, tuning.compressor), bands, tuning.bandBytes,
                                      deflated);
        }
        if (compressed)
            Join(deflated, pieces);
    }
    catch (const std::bad_alloc&)
    {
        compressed = false;
    }
    ThisThreadsDeflater().Shrink();
    return compressed;
}

} // namespace PngDeflate
