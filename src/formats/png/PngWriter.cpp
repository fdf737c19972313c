// PngFile::Write: the writer of PNG files, apart from their reader.
#include "formats/png/PngWriter.h"

#include "formats/HeaderCheck.h"
#include "formats/ImagePixels.h"
#include "formats/png/PngChunkBytes.h"
#include "formats/png/PngDeflate.h"
#include "formats/png/PngLinePacker.h"
#include "formats/png/PngPlan.h"
#include "formats/png/PngScanlines.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <new>

namespace {

// libpng reports errors by a long jump back into the function that set it up:
// the function that calls it holds no C++ objects, so nothing is skipped over.
void Fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void Ignore(png_structp, png_const_charp)
{
}

// A file is written a few bytes at a time, a chunk's length, name, data and
// checksum apiece: they are gathered into blocks, or a file of many small
// chunks would cost a write each.
class Sink
{
public:
    explicit Sink(const ImageFormats::ByteSink& write) : m_write(write) {}

    bool Put(const void* data, std::size_t size)
    {
        if (m_block.size() + size > BLOCK && !Flush())
            return false;
        if (size >= BLOCK)
            return m_write(data, size);
        m_block.insert(m_block.end(), static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size);
        return true;
    }

    bool Flush()
    {
        const bool written = m_block.empty() || m_write(m_block.data(), m_block.size());
        m_block.clear();
        return written;
    }

private:
    static constexpr std::size_t BLOCK = 1 << 16;

    const ImageFormats::ByteSink& m_write;
    std::vector<unsigned char> m_block;
};

// No exception may cross libpng's C frames: the error is raised once the handler is left.
void WriteToSink(png_structp png, png_bytep data, png_size_t length)
{
    bool stored = false;
    try
    {
        stored = static_cast<Sink*>(png_get_io_ptr(png))->Put(data, length);
    }
    catch (const std::bad_alloc&)
    {
    }
    if (!stored)
        png_error(png, "write failed");
}

void FlushNothing(png_structp)
{
}

/// A chunk: its data's length, its name, the data, and the checksum of name and data.
bool WriteChunk(Sink& sink, const char* name, const unsigned char* data, std::size_t size)
{
    unsigned char head[8];
    PngChunkBytes::PutBigEndian32(head, static_cast<std::uint32_t>(size));
    std::memcpy(head + 4, name, 4);
    unsigned char tail[4];
    PngChunkBytes::PutBigEndian32(tail, PngChunkBytes::ChunkCrc(head + 4, data, size));
    return sink.Put(head, sizeof head) && sink.Put(data, size) && sink.Put(tail, sizeof tail);
}

/// The plan's key as libpng takes it.
png_color_16 KeyColour(const PngPlan& plan)
{
    png_color_16 colour{};
    if (plan.key.size() == 1)
        colour.gray = plan.key[0];
    if (plan.key.size() == 3)
    {
        colour.red = plan.key[0];
        colour.green = plan.key[1];
        colour.blue = plan.key[2];
    }
    return colour;
}

/// What goes before the image data.
struct Header
{
    int width;
    int height;
    const PngPlan* plan;
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    png_color_16 key;
    std::vector<png_unknown_chunk> chunks;
};

// libpng writes everything up to the image data: the signature, the header,
// the palette, its transparency and the chunks that stand before the pixels.
bool WriteHeader(png_structp png, png_infop info, Sink* sink, Header& h)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, sink, WriteToSink, FlushNothing);
    png_set_user_limits(png, static_cast<png_uint_32>(HeaderCheck::MAX_PIXELS), static_cast<png_uint_32>(HeaderCheck::MAX_PIXELS));
    png_set_IHDR(png, info, static_cast<png_uint_32>(h.width), static_cast<png_uint_32>(h.height), h.plan->bitDepth,
                 h.plan->colourType, h.plan->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!h.colours.empty())
        png_set_PLTE(png, info, h.colours.data(), static_cast<int>(h.colours.size()));
    if (!h.alphas.empty())
        png_set_tRNS(png, info, h.alphas.data(), static_cast<int>(h.alphas.size()), nullptr);
    if (!h.plan->key.empty())
        png_set_tRNS(png, info, nullptr, 1, &h.key);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
    if (!h.chunks.empty())
        png_set_unknown_chunks(png, info, h.chunks.data(), static_cast<int>(h.chunks.size()));
    png_write_info(png, info);
    return true;
}

bool WriteHeader(Sink& sink, Header& header)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && WriteHeader(png, info, &sink, header);
    png_destroy_write_struct(&png, &info);
    return written;
}

Header HeaderFor(const wxImage& image, const PngPlan& plan, const PngRecord* record,
                 std::deque<std::vector<unsigned char>>& backgrounds, std::vector<png_unknown_chunk>& after)
{
    Header header{image.GetWidth(), image.GetHeight(), &plan, {}, {}, KeyColour(plan), {}};
    for (const ImagePixels::Rgba& entry : plan.palette)
    {
        header.colours.push_back({entry[0], entry[1], entry[2]});
        header.alphas.push_back(entry[3]);
    }
    while (!header.alphas.empty() && header.alphas.back() == 255)
        header.alphas.pop_back();
    for (const png_unknown_chunk& chunk : plan.ChunksFrom(record, backgrounds))
        (chunk.location == PNG_AFTER_IDAT ? after : header.chunks).push_back(chunk);
    return header;
}

/// The whole save; PngFile::Write turns a shortage of memory into a failed one.
bool WriteWhole(const wxImage& image, const PngRecord* record, const ImageFormats::ByteSink& write)
{
    // Low bytes are only ever those of the image's own pixels.
    const PngLowBytes* lows = record && record->lowBytes.Covers(image.GetWidth(), image.GetHeight())
                                  ? &record->lowBytes
                                  : nullptr;
    const PngPlan plan = PngPlan::For(ImagePixels::RgbaView(image), record, lows);
    const PngLinePacker packer(image, plan, lows);
    std::deque<std::vector<unsigned char>> backgrounds;
    std::vector<png_unknown_chunk> after;
    Header header = HeaderFor(image, plan, record, backgrounds, after);
    // The header first: a shape libpng refuses fails the save before anything is compressed.
    Sink sink(write);
    if (!WriteHeader(sink, header))
        return false;
    const PngScanlines lines(packer, image.GetWidth(), image.GetHeight(), plan.interlaced, plan.PixelBytes(),
                             PngDeflate::PIECE_BYTES);
    std::vector<std::vector<unsigned char>> data;
    const bool filterable = plan.colourType != PNG_COLOR_TYPE_PALETTE && plan.bitDepth >= 8;
    if (!PngDeflate::Compress(lines, filterable, data))
        return false;
    for (const std::vector<unsigned char>& piece : data)
    {
        if (!WriteChunk(sink, "IDAT", piece.data(), piece.size()))
            return false;
    }
    for (const png_unknown_chunk& chunk : after)
    {
        if (!WriteChunk(sink, reinterpret_cast<const char*>(chunk.name), chunk.data, chunk.size))
            return false;
    }
    return WriteChunk(sink, "IEND", nullptr, 0) && sink.Flush();
}

} // namespace

namespace PngFile
{

bool Write(const wxImage& image, const PngRecord* record, const ImageFormats::ByteSink& write)
{
    try
    {
        return WriteWhole(image, record, write);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

} // namespace PngFile
