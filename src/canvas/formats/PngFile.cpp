#include "canvas/formats/PngFile.h"

#include "canvas/formats/ImageFormats.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>

namespace {

using Rgba = std::array<std::uint8_t, 4>;

// libpng reports errors by a long jump back into the function that set it up:
// the functions that call it hold no C++ objects, so nothing is skipped over.
void Fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void Ignore(png_structp, png_const_charp)
{
}

// libpng allocates what a chunk's length claims before reading it. Its own
// limit would skip a chunk past the cap with a mere warning and open the file
// without it; failing the allocation here fails the read instead.
png_voidp Allocate(png_structp png, png_alloc_size_t size)
{
    if (size > PngFile::MAX_ANCILLARY_BYTES)
        png_error(png, "chunk over the cap");
    return std::malloc(size);
}

void Release(png_structp, png_voidp memory)
{
    std::free(memory);
}

// Every ancillary chunk libpng knows, except tRNS which the decoding needs, is
// taken as it stands, so that a save writes it back byte for byte.
const png_byte ANCILLARY[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";

/// Kept through a save: the colour space and text chunks, and by the format's
/// copy rule any other chunk marked safe to copy (lower-case fourth letter).
bool KeptThroughASave(const std::string& name)
{
    static const char* const KEPT[] = {"gAMA", "cHRM", "sRGB", "iCCP", "pHYs", "tEXt", "zTXt", "iTXt", "bKGD", "sBIT"};
    return std::find(std::begin(KEPT), std::end(KEPT), name) != std::end(KEPT) || (name[3] & 0x20) != 0;
}

using Source = std::function<bool(void*, std::size_t)>;

void ReadFromSource(png_structp png, png_bytep out, png_size_t length)
{
    const Source& source = *static_cast<const Source*>(png_get_io_ptr(png));
    if (!source(out, length))
        png_error(png, "file ends early");
}

void RecordPalette(png_structp png, png_infop info, FileRecord& record)
{
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) == 0)
        return;
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
    for (int i = 0; i < count; ++i)
    {
        const std::uint8_t alpha = alphas && i < alphaCount ? alphas[i] : 255;
        record.palette.push_back({colours[i].red, colours[i].green, colours[i].blue, alpha});
    }
}

/// The file being read, and how much ancillary data it has brought so far.
struct Reading
{
    FileRecord* record;
    std::size_t ancillaryBytes;
};

/// Where libpng says a chunk stood: the last of IHDR, PLTE and the pixels before it.
int Location(png_byte mode)
{
    int location = mode & (PNG_HAVE_IHDR | PNG_HAVE_PLTE | PNG_AFTER_IDAT);
    while ((location & (location - 1)) != 0)
        location &= location - 1;
    return location;
}

// Every chunk libpng hands on is taken here as it is read: libpng's own list
// copies itself whole for each chunk added, and drops chunks past a count.
// A negative answer fails the read.
int TakeChunk(png_structp png, png_unknown_chunkp chunk)
{
    Reading& reading = *static_cast<Reading*>(png_get_user_chunk_ptr(png));
    const std::string name(reinterpret_cast<const char*>(chunk->name), 4);
    // An unknown critical chunk (upper-case first letter) may change what the
    // pixels mean.
    if ((name[0] & 0x20) == 0)
        return -1;
    reading.ancillaryBytes += PngFile::CHUNK_COST + chunk->size;
    if (reading.ancillaryBytes > PngFile::MAX_ANCILLARY_BYTES)
        return -1;
    if (KeptThroughASave(name))
        reading.record->pngChunks.push_back(
            {name, std::vector<unsigned char>(chunk->data, chunk->data + chunk->size), Location(chunk->location)});
    return 1;
}

/// Reads up to the pixels, notes the stored form and palette (the expansion
/// asked for next hides the palette's transparency), and asks for 8-bit RGB or RGBA rows.
bool ReadHeader(png_structp png, png_infop info, const Source* source, Reading* reading)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, const_cast<Source*>(source), ReadFromSource);
    png_set_read_user_chunk_fn(png, reading, TakeChunk);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, ANCILLARY, sizeof ANCILLARY / 5);
    // No limit of libpng's own, which skips a chunk: Allocate keeps the cap.
    png_set_chunk_malloc_max(png, 0);
    png_read_info(png, info);
    FileRecord* record = reading->record;
    record->pngColourType = png_get_color_type(png, info);
    record->pngBitDepth = png_get_bit_depth(png, info);
    RecordPalette(png, info, *record);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool ReadPixels(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

/// Moves the alpha of RGBA rows into the image's alpha channel, packing the
/// colours into the RGB the image keeps, in place.
void SplitAlpha(wxImage& image, const unsigned char* rgba)
{
    const std::size_t count = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
    image.SetAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (std::size_t i = 0; i < count; ++i, rgba += 4, rgb += 3)
    {
        std::memcpy(rgb, rgba, 3);
        alpha[i] = rgba[3];
    }
}

bool Decode(png_structp png, png_infop info, const Source& source, wxImage& image, FileRecord& record)
{
    Reading reading{&record, 0};
    if (!ReadHeader(png, info, &source, &reading))
        return false;
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int channels = png_get_channels(png, info);
    if (!image.Create(static_cast<int>(width), static_cast<int>(height), false))
        return false;
    // RGB rows go straight into the image; RGBA ones are split afterwards.
    std::vector<unsigned char> withAlpha(channels == 4 ? static_cast<std::size_t>(width) * height * 4 : 0);
    unsigned char* pixels = channels == 4 ? withAlpha.data() : image.GetData();
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels + static_cast<std::size_t>(y) * width * channels;
    if (!ReadPixels(png, info, rows.data()))
        return false;
    if (channels == 4)
        SplitAlpha(image, withAlpha.data());
    return true;
}

// What to write: the file's own form where the pixels still fit it.
struct Plan
{
    int colourType;
    int bitDepth;
    std::vector<Rgba> palette;
};

Rgba PixelAt(const wxImage& image, std::size_t i)
{
    const unsigned char* rgb = image.GetData() + 3 * i;
    if (image.HasAlpha())
        return {rgb[0], rgb[1], rgb[2], image.GetAlpha()[i]};
    const bool transparent = rgb[0] == ImageFormats::TRANSPARENT_RED && rgb[1] == ImageFormats::TRANSPARENT_GREEN &&
                             rgb[2] == ImageFormats::TRANSPARENT_BLUE;
    return {rgb[0], rgb[1], rgb[2], static_cast<std::uint8_t>(transparent ? 0 : 255)};
}

std::size_t PixelCount(const wxImage& image)
{
    return static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
}

int DepthFor(std::size_t entries, int atLeast)
{
    int depth = atLeast;
    while (depth < 8 && entries > (1u << depth))
        depth *= 2;
    return depth;
}

/// The file's palette in its order, new colours appended; false when more
/// than 256 entries would be needed. A transparent pixel whose colour has no
/// entry takes the first transparent one, whatever colour it holds.
bool PlanPalette(const wxImage& image, const FileRecord& record, Plan& plan, std::vector<std::uint8_t>& indices)
{
    plan.palette = record.palette;
    std::map<Rgba, std::size_t> index;
    for (std::size_t i = plan.palette.size(); i-- > 0;)
        index[plan.palette[i]] = i;
    const auto clear = std::find_if(plan.palette.begin(), plan.palette.end(), [](const Rgba& c) { return c[3] == 0; });
    std::size_t transparent = clear == plan.palette.end() ? SIZE_MAX : static_cast<std::size_t>(clear - plan.palette.begin());
    indices.resize(PixelCount(image));
    for (std::size_t i = 0; i < indices.size(); ++i)
    {
        const Rgba pixel = PixelAt(image, i);
        auto found = index.find(pixel);
        if (found == index.end() && pixel[3] == 0 && transparent != SIZE_MAX)
        {
            indices[i] = static_cast<std::uint8_t>(transparent);
            continue;
        }
        if (found == index.end())
        {
            if (plan.palette.size() == 256)
                return false;
            found = index.emplace(pixel, plan.palette.size()).first;
            plan.palette.push_back(pixel);
            if (pixel[3] == 0)
                transparent = found->second;
        }
        indices[i] = static_cast<std::uint8_t>(found->second);
    }
    plan.colourType = PNG_COLOR_TYPE_PALETTE;
    plan.bitDepth = DepthFor(plan.palette.size(), std::max(record.pngBitDepth, 1));
    return true;
}

/// Grey where every pixel is grey: at the file's own depth when each level
/// is one it can hold, else 8 bits; with alpha when the file had it or any
/// pixel is not opaque.
bool PlanGrey(const wxImage& image, const FileRecord& record, Plan& plan)
{
    int depth = std::min(record.pngBitDepth, 8);
    bool opaque = true;
    for (std::size_t i = 0; i < PixelCount(image); ++i)
    {
        const Rgba pixel = PixelAt(image, i);
        opaque = opaque && pixel[3] == 255;
        if (pixel[3] != 0 && (pixel[0] != pixel[1] || pixel[1] != pixel[2]))
            return false;
        if (depth < 8 && pixel[0] % (255 / ((1 << depth) - 1)) != 0)
            depth = 8;
    }
    const bool withAlpha = !opaque || record.pngColourType == PNG_COLOR_TYPE_GRAY_ALPHA;
    plan.colourType = withAlpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY;
    plan.bitDepth = withAlpha ? 8 : depth;
    return true;
}

Plan PlanFor(const wxImage& image, const FileRecord* record, std::vector<std::uint8_t>& indices)
{
    Plan plan{PNG_COLOR_TYPE_RGB, 8, {}};
    if (record && record->pngColourType == PNG_COLOR_TYPE_PALETTE && PlanPalette(image, *record, plan, indices))
        return plan;
    if (record && (record->pngColourType & PNG_COLOR_MASK_COLOR) == 0 && record->pngColourType >= 0 &&
        PlanGrey(image, *record, plan))
        return plan;
    if (record && record->pngColourType == PNG_COLOR_TYPE_RGB_ALPHA)
        return Plan{PNG_COLOR_TYPE_RGB_ALPHA, 8, {}};
    for (std::size_t i = 0; i < PixelCount(image); ++i)
    {
        if (PixelAt(image, i)[3] != 255)
            return Plan{PNG_COLOR_TYPE_RGB_ALPHA, 8, {}};
    }
    return plan;
}

/// The rows as the plan stores them, packed to its depth.
std::vector<unsigned char> PackRows(const wxImage& image, const Plan& plan, const std::vector<std::uint8_t>& indices,
                                    std::size_t& rowBytes)
{
    const int width = image.GetWidth();
    const int samples = plan.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                        : plan.colourType == PNG_COLOR_TYPE_RGB      ? 3
                        : plan.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                      : 1;
    rowBytes = (static_cast<std::size_t>(width) * samples * plan.bitDepth + 7) / 8;
    std::vector<unsigned char> packed(rowBytes * image.GetHeight(), 0);
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        unsigned char* row = packed.data() + rowBytes * y;
        for (int x = 0; x < width; ++x)
        {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const Rgba pixel = PixelAt(image, i);
            if (plan.colourType == PNG_COLOR_TYPE_PALETTE || plan.colourType == PNG_COLOR_TYPE_GRAY)
            {
                const unsigned value = plan.colourType == PNG_COLOR_TYPE_PALETTE
                                           ? indices[i]
                                           : pixel[0] / (255 / ((1u << plan.bitDepth) - 1));
                const int bit = x * plan.bitDepth;
                row[bit / 8] |= static_cast<unsigned char>(value << (8 - plan.bitDepth - bit % 8));
                continue;
            }
            unsigned char* out = row + static_cast<std::size_t>(x) * samples;
            if (plan.colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            {
                out[0] = pixel[0];
                out[1] = pixel[3];
                continue;
            }
            std::memcpy(out, pixel.data(), samples);
        }
    }
    return packed;
}

/// The background colour in the plan's form: its samples scaled from the
/// file's depth to the plan's; the same whether alpha joins the colour or not.
/// False when the plan's form cannot say it (grey for colour, or a palette).
bool AdaptBackground(const std::vector<unsigned char>& data, const FileRecord& record, const Plan& plan,
                     std::vector<unsigned char>& adapted)
{
    const bool wasPalette = record.pngColourType == PNG_COLOR_TYPE_PALETTE;
    if (wasPalette || plan.colourType == PNG_COLOR_TYPE_PALETTE)
    {
        adapted = data;
        return wasPalette && plan.colourType == PNG_COLOR_TYPE_PALETTE;
    }
    if ((record.pngColourType & PNG_COLOR_MASK_COLOR) != (plan.colourType & PNG_COLOR_MASK_COLOR))
        return false;
    const std::uint64_t from = (1u << record.pngBitDepth) - 1;
    const std::uint64_t to = (1u << plan.bitDepth) - 1;
    adapted.clear();
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
    {
        const std::uint64_t sample = static_cast<std::uint64_t>(data[i]) << 8 | data[i + 1];
        if (sample > from)
            return false;
        const std::uint64_t scaled = (sample * to + from / 2) / from;
        adapted.push_back(static_cast<unsigned char>(scaled >> 8));
        adapted.push_back(static_cast<unsigned char>(scaled));
    }
    return true;
}

/// The record's chunks that still hold for the plan: a background in its new
/// form (held in backgrounds), the significant bits only in the same form.
std::vector<png_unknown_chunk> ChunksFor(const FileRecord* record, const Plan& plan,
                                         std::deque<std::vector<unsigned char>>& backgrounds)
{
    std::vector<png_unknown_chunk> chunks;
    if (!record)
        return chunks;
    const bool sameForm = record->pngColourType == plan.colourType && record->pngBitDepth == plan.bitDepth;
    for (const PngChunk& kept : record->pngChunks)
    {
        if (kept.name == "sBIT" && !sameForm)
            continue;
        const bool isBackground = kept.name == "bKGD";
        if (isBackground)
            backgrounds.emplace_back();
        if (isBackground && !AdaptBackground(kept.data, *record, plan, backgrounds.back()))
            continue;
        const std::vector<unsigned char>& data = isBackground ? backgrounds.back() : kept.data;
        png_unknown_chunk chunk{};
        std::memcpy(chunk.name, kept.name.c_str(), 5);
        chunk.data = const_cast<png_bytep>(data.data());
        chunk.size = data.size();
        chunk.location = static_cast<png_byte>(kept.location);
        chunks.push_back(chunk);
    }
    return chunks;
}

// libpng writes a chunk's length, name, data and checksum apiece: they are
// gathered into blocks, or a file of many small chunks would cost a write each.
struct Sink
{
    static constexpr std::size_t BLOCK = 1 << 16;

    bool Flush()
    {
        const bool written = block.empty() || (*write)(block.data(), block.size());
        block.clear();
        return written;
    }

    const std::function<bool(const void*, std::size_t)>* write;
    std::vector<unsigned char> block;
};

void WriteToSink(png_structp png, png_bytep data, png_size_t length)
{
    Sink& sink = *static_cast<Sink*>(png_get_io_ptr(png));
    if (sink.block.size() + length > Sink::BLOCK && !sink.Flush())
        png_error(png, "write failed");
    if (length < Sink::BLOCK)
        sink.block.insert(sink.block.end(), data, data + length);
    else if (!(*sink.write)(data, length))
        png_error(png, "write failed");
}

void FlushNothing(png_structp)
{
}

struct Encoding
{
    png_uint_32 width;
    png_uint_32 height;
    const Plan* plan;
    std::vector<png_color>* colours;
    std::vector<png_byte>* alphas;
    std::vector<png_unknown_chunk>* chunks;
    png_bytepp rows;
};

bool Encode(png_structp png, png_infop info, Sink* sink, const Encoding& e)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, sink, WriteToSink, FlushNothing);
    // At these settings files come out no larger than other tools' at their
    // defaults, in about their time; a chunk every 8 KiB of data costs bytes.
    png_set_compression_level(png, 7);
    // Rows of palette entries, or of grey below 8 bits, go unfiltered, and
    // zlib's filtered strategy only pays on filtered rows.
    const bool filtered = e.plan->colourType != PNG_COLOR_TYPE_PALETTE && e.plan->bitDepth >= 8;
    png_set_compression_strategy(png, filtered ? Z_FILTERED : Z_DEFAULT_STRATEGY);
    png_set_compression_mem_level(png, 9);
    png_set_compression_buffer_size(png, 1 << 20);
    png_set_IHDR(png, info, e.width, e.height, e.plan->bitDepth, e.plan->colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!e.colours->empty())
        png_set_PLTE(png, info, e.colours->data(), static_cast<int>(e.colours->size()));
    if (!e.alphas->empty())
        png_set_tRNS(png, info, e.alphas->data(), static_cast<int>(e.alphas->size()), nullptr);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
    if (!e.chunks->empty())
        png_set_unknown_chunks(png, info, e.chunks->data(), static_cast<int>(e.chunks->size()));
    png_write_info(png, info);
    png_write_image(png, e.rows);
    png_write_end(png, info);
    return true;
}

} // namespace

namespace PngFile
{

bool Read(const std::function<bool(void*, std::size_t)>& read, wxImage& image, FileRecord& record)
{
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore, nullptr, Allocate, Release);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool decoded = info && Decode(png, info, read, image, record);
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded;
}

bool Read(const unsigned char* bytes, std::size_t size, wxImage& image, FileRecord& record)
{
    std::size_t at = 0;
    return Read(
        [bytes, size, &at](void* out, std::size_t length) {
            if (length > size - at)
                return false;
            std::memcpy(out, bytes + at, length);
            at += length;
            return true;
        },
        image, record);
}

bool Write(const wxImage& image, const FileRecord* record, const std::function<bool(const void*, std::size_t)>& write)
{
    std::vector<std::uint8_t> indices;
    const Plan plan = PlanFor(image, record, indices);
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    for (const Rgba& entry : plan.palette)
    {
        colours.push_back({entry[0], entry[1], entry[2]});
        alphas.push_back(entry[3]);
    }
    while (!alphas.empty() && alphas.back() == 255)
        alphas.pop_back();
    std::deque<std::vector<unsigned char>> backgrounds;
    std::vector<png_unknown_chunk> chunks = ChunksFor(record, plan, backgrounds);
    // RGB rows are the image's own; every other form is packed first.
    const bool asStored = plan.colourType == PNG_COLOR_TYPE_RGB && !image.HasAlpha();
    std::size_t rowBytes = static_cast<std::size_t>(image.GetWidth()) * 3;
    std::vector<unsigned char> packed;
    if (!asStored)
        packed = PackRows(image, plan, indices, rowBytes);
    unsigned char* pixels = asStored ? image.GetData() : packed.data();
    std::vector<png_bytep> rows(image.GetHeight());
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = pixels + rowBytes * y;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Sink sink{&write, {}};
    const Encoding encoding{static_cast<png_uint_32>(image.GetWidth()), static_cast<png_uint_32>(image.GetHeight()),
                            &plan, &colours, &alphas, &chunks, rows.data()};
    const bool written = info && Encode(png, info, &sink, encoding) && sink.Flush();
    png_destroy_write_struct(&png, &info);
    return written;
}

} // namespace PngFile
