#include "formats/png/PngFile.h"

#include "formats/HeaderCheck.h"
#include "formats/ImageFormats.h"
#include "formats/ImagePixels.h"
#include "formats/png/PngDirect.h"
#include "formats/png/PngGather.h"
#include "formats/png/PngPlan.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {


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
// without it; failing the allocation here fails the read instead. The cap is
// the reading's own (libpng's memory pointer): once the header is read, a line
// (which may be longer, up to the program's width) must fit too.
png_voidp Allocate(png_structp png, png_alloc_size_t size)
{
    if (size > *static_cast<const std::size_t*>(png_get_mem_ptr(png)))
        png_error(png, "chunk over the cap");
    return std::malloc(size);
}

/// What libpng allocates besides a line's bytes for each of its line buffers.
constexpr std::size_t LINE_EXTRA = 1024;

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

// No exception may cross libpng's C frames: what a callback fails to do
// becomes libpng's own error, raised once the handler is left.
void ReadFromSource(png_structp png, png_bytep out, png_size_t length)
{
    const Source& source = *static_cast<const Source*>(png_get_io_ptr(png));
    bool read = false;
    try
    {
        read = source(out, length);
    }
    catch (...)
    {
    }
    if (!read)
        png_error(png, "file ends early");
}

void RecordPalette(png_structp png, png_infop info, PngRecord& record)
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
    PngRecord* record;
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
    try
    {
        if (KeptThroughASave(name))
            reading.record->chunks.push_back(
                {name, std::vector<unsigned char>(chunk->data, chunk->data + chunk->size), Location(chunk->location)});
    }
    catch (const std::bad_alloc&)
    {
        return -1;
    }
    return 1;
}

/// A grey or RGB file's colour key; a palette's transparency is in its entries.
void RecordKey(png_structp png, png_infop info, PngRecord& record)
{
    png_color_16p key = nullptr;
    const bool keyed = record.colourType == PNG_COLOR_TYPE_GRAY || record.colourType == PNG_COLOR_TYPE_RGB;
    if (!keyed || png_get_tRNS(png, info, nullptr, nullptr, &key) == 0 || key == nullptr)
        return;
    if (record.colourType == PNG_COLOR_TYPE_GRAY)
        record.colourKey = {key->gray};
    else
        record.colourKey = {key->red, key->green, key->blue};
}

/// Reads up to the pixels, notes the stored form, palette and key (the
/// expansion asked for next hides the transparency), and asks for RGB or RGBA
/// rows of 8 bits a sample, or of 16 for a 16-bit file. Says how many passes
/// an interlaced file takes.
bool ReadHeader(png_structp png, png_infop info, const Source* source, Reading* reading, int& passes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, const_cast<Source*>(source), ReadFromSource);
    png_set_read_user_chunk_fn(png, reading, TakeChunk);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, ANCILLARY, sizeof ANCILLARY / 5);
    // No limit of libpng's own, which skips a chunk: Allocate keeps the cap.
    png_set_chunk_malloc_max(png, 0);
    png_set_user_limits(png, static_cast<png_uint_32>(HeaderCheck::MAX_PIXELS), static_cast<png_uint_32>(HeaderCheck::MAX_PIXELS));
    png_read_info(png, info);
    PngRecord* record = reading->record;
    record->colourType = png_get_color_type(png, info);
    record->bitDepth = png_get_bit_depth(png, info);
    record->interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
    RecordPalette(png, info, *record);
    RecordKey(png, info, *record);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    passes = png_set_interlace_handling(png);
    // The line buffers are made by the update, for lines of up to 8 bytes a pixel.
    std::size_t& cap = *static_cast<std::size_t*>(png_get_mem_ptr(png));
    cap = std::max(cap, std::size_t(8) * png_get_image_width(png, info) + LINE_EXTRA);
    png_read_update_info(png, info);
    return true;
}

/// Where the decoded rows go, one at a time: colours into the image, alpha
/// into its alpha channel, and the low bytes of 16-bit samples into the
/// record. An interlaced file fills each row in several passes, so a row is
/// put together again from what earlier passes left before the next.
struct Rows
{
    png_bytep Begin(png_uint_32 y, bool interlaced)
    {
        // 8-bit RGB rows are the image's own.
        if (channels == 3 && depth == 8)
            return image->GetData() + static_cast<std::size_t>(y) * width * 3;
        if (interlaced)
            Join(y);
        return row.data();
    }

    void End(png_uint_32 y)
    {
        if (channels == 3 && depth == 8)
            return;
        // Locals, not members: stores of bytes may alias anything, members included.
        const std::size_t first = static_cast<std::size_t>(y) * width;
        const std::size_t pixels = width;
        const std::size_t step = depth / 8;
        const std::size_t pixelBytes = channels * step;
        const png_byte* in = row.data();
        unsigned char* rgb = image->GetData() + 3 * first;
        unsigned char* alpha = channels == 4 ? image->GetAlpha() + first : nullptr;
        for (std::size_t x = 0; x < pixels; ++x, in += pixelBytes)
        {
            rgb[3 * x] = in[0];
            rgb[3 * x + 1] = in[step];
            rgb[3 * x + 2] = in[2 * step];
            if (alpha)
                alpha[x] = in[3 * step];
        }
        if (depth == 16)
            lows->StoreRow(static_cast<int>(y), row.data(), channels);
    }

    void Join(png_uint_32 y)
    {
        const std::size_t first = static_cast<std::size_t>(y) * width;
        const int step = depth / 8;
        const unsigned char* rgb = image->GetData() + 3 * first;
        const unsigned char* alpha = channels == 4 ? image->GetAlpha() + first : nullptr;
        for (std::size_t x = 0; x < width; ++x)
        {
            png_byte* pixel = row.data() + x * channels * step;
            for (int c = 0; c < channels; ++c)
            {
                const png_byte high = c < 3 ? rgb[3 * x + c] : alpha[x];
                pixel[c * step] = high;
                if (depth == 16)
                    pixel[c * step + 1] = lows->Low(first + x, c, high);
            }
        }
    }

    wxImage* image;
    PngLowBytes* lows;
    std::size_t width;
    int channels;
    int depth;
    std::vector<png_byte> row;
};

bool ReadPixels(png_structp png, png_infop info, png_uint_32 height, int passes, Rows* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int pass = 0; pass < passes; ++pass)
    {
        for (png_uint_32 y = 0; y < height; ++y)
        {
            // libpng leaves a row that is not in this pass alone.
            if (passes > 1 && !PNG_ROW_IN_INTERLACE_PASS(y, pass))
            {
                png_read_row(png, nullptr, nullptr);
                continue;
            }
            png_read_row(png, rows->Begin(y, passes > 1), nullptr);
            rows->End(y);
        }
    }
    png_read_end(png, info);
    return true;
}

bool Decode(png_structp png, png_infop info, const Source& source, wxImage& image, PngRecord& record)
{
    Reading reading{&record, 0};
    int passes = 1;
    if (!ReadHeader(png, info, &source, &reading, passes))
        return false;
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int channels = png_get_channels(png, info);
    const int depth = png_get_bit_depth(png, info);
    // Passes after the first join what earlier ones left: nothing may be left unset.
    const bool interlaced = passes > 1;
    if (!image.Create(static_cast<int>(width), static_cast<int>(height), interlaced))
        return false;
    if (channels == 4)
    {
        // The toolkit leaves the alpha channel out when it gets no memory for it.
        image.SetAlpha();
        if (!image.GetAlpha())
            return false;
        if (interlaced)
            std::memset(image.GetAlpha(), 0, static_cast<std::size_t>(width) * height);
    }
    if (depth == 16)
        record.lowBytes =
            PngLowBytes(static_cast<int>(width), static_cast<int>(height), PngSamplesOf(record.colourType));
    Rows rows{&image, &record.lowBytes, width, channels, depth,
              std::vector<png_byte>(static_cast<std::size_t>(width) * channels * depth / 8)};
    return ReadPixels(png, info, height, passes, &rows);
}

/// Bytes in memory, handed out in order.
Source MemorySource(const unsigned char* bytes, std::size_t size)
{
    std::size_t at = 0;
    return [bytes, size, at](void* out, std::size_t length) mutable {
        if (length > size - at)
            return false;
        std::memcpy(out, bytes + at, length);
        at += length;
        return true;
    };
}

/// The whole file through libpng.
bool DecodeWithLibpng(const Source& read, wxImage& image, PngRecord& record)
{
    std::size_t cap = PngFile::MAX_ANCILLARY_BYTES;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore, &cap, Allocate, Release);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool decoded = false;
    try
    {
        decoded = info && Decode(png, info, read, image, record);
    }
    catch (const std::bad_alloc&)
    {
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded;
}

/// All but the pixels through libpng, from the file's outline, which gives
/// the record and whether the pixels take alpha; the pixels directly.
bool DecodeDirectly(const PngGather& file, wxImage& image, PngRecord& record)
{
    const std::vector<unsigned char> outline = file.Outline();
    wxImage line;
    return DecodeWithLibpng(MemorySource(outline.data(), outline.size()), line, record) && PngDirect::Decode(file, record, line.HasAlpha(), image);
}

} // namespace

namespace PngFile
{

// A file the direct decoder takes whole is decoded so; any other, or any
// that it finds the least thing wrong with (a damaged chunk, a stream that
// does not exactly fill the lines), goes through libpng from its first byte,
// so that every file keeps libpng's judgement.
bool Read(const std::function<bool(void*, std::size_t)>& read, wxImage& image, PngRecord& record)
{
    PngGather file(read);
    try
    {
        PngRecord direct;
        if (file.Read() && DecodeDirectly(file, image, direct))
        {
            record = std::move(direct);
            return true;
        }
    }
    catch (const std::bad_alloc&)
    {
    }
    image = wxImage();
    return DecodeWithLibpng(file.Replay(), image, record);
}

bool Read(const unsigned char* bytes, std::size_t size, wxImage& image, PngRecord& record)
{
    return Read(MemorySource(bytes, size), image, record);
}

bool ReadWithLibpng(const unsigned char* bytes, std::size_t size, wxImage& image, PngRecord& record)
{
    return DecodeWithLibpng(MemorySource(bytes, size), image, record);
}

} // namespace PngFile
