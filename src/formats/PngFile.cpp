#include "formats/PngFile.h"

#include "formats/GrowingPalette.h"
#include "formats/ImageFormats.h"
#include "formats/ImagePixels.h"
#include "formats/PackedBits.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace {

using ImagePixels::Rgba;
using ImagePixels::RgbaView;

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

/// The samples a pixel of that colour type stores.
int SamplesOf(int colourType)
{
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        return 1;
    return ((colourType & PNG_COLOR_MASK_COLOR) != 0 ? 3 : 1) + ((colourType & PNG_COLOR_MASK_ALPHA) != 0 ? 1 : 0);
}

/// A grey or RGB file's colour key; a palette's transparency is in its entries.
void RecordKey(png_structp png, png_infop info, FileRecord& record)
{
    png_color_16p key = nullptr;
    const bool keyed = record.pngColourType == PNG_COLOR_TYPE_GRAY || record.pngColourType == PNG_COLOR_TYPE_RGB;
    if (!keyed || png_get_tRNS(png, info, nullptr, nullptr, &key) == 0 || key == nullptr)
        return;
    if (record.pngColourType == PNG_COLOR_TYPE_GRAY)
        record.pngColourKey = {key->gray};
    else
        record.pngColourKey = {key->red, key->green, key->blue};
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
    png_read_info(png, info);
    FileRecord* record = reading->record;
    record->pngColourType = png_get_color_type(png, info);
    record->pngBitDepth = png_get_bit_depth(png, info);
    RecordPalette(png, info, *record);
    RecordKey(png, info, *record);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    passes = png_set_interlace_handling(png);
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

bool Decode(png_structp png, png_infop info, const Source& source, wxImage& image, FileRecord& record)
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
        image.SetAlpha();
        if (interlaced)
            std::memset(image.GetAlpha(), 0, static_cast<std::size_t>(width) * height);
    }
    if (depth == 16)
        record.pngLowBytes =
            PngLowBytes(static_cast<int>(width), static_cast<int>(height), SamplesOf(record.pngColourType));
    Rows rows{&image, &record.pngLowBytes, width, channels, depth,
              std::vector<png_byte>(static_cast<std::size_t>(width) * channels * depth / 8)};
    return ReadPixels(png, info, height, passes, &rows);
}

// What to write: the file's own form where the pixels still fit it.
struct Plan
{
    int colourType;
    int bitDepth;
    std::vector<Rgba> palette;
    /// The tRNS colour key at the plan's depth, grey or red, green, blue,
    /// which transparent pixels are written as; empty for none.
    std::vector<std::uint16_t> key;
};

/// The file's palette in its order, new colours appended; false when more
/// than 256 entries would be needed. A transparent pixel whose colour has no
/// entry takes the first transparent one, whatever colour it holds.
bool PlanPalette(const RgbaView& pixels, const FileRecord& record, Plan& plan, std::vector<std::uint8_t>& indices)
{
    GrowingPalette<Rgba> palette(record.palette);
    constexpr std::size_t NONE = GrowingPalette<Rgba>::NONE;
    const auto clear = std::find_if(record.palette.begin(), record.palette.end(), [](const Rgba& c) { return c[3] == 0; });
    std::size_t transparent = clear == record.palette.end() ? NONE : static_cast<std::size_t>(clear - record.palette.begin());
    indices.resize(pixels.Count());
    for (std::size_t i = 0; i < indices.size(); ++i)
    {
        const Rgba pixel = pixels[i];
        std::size_t entry = palette.Find(pixel);
        if (entry == NONE && pixel[3] == 0)
            entry = transparent;
        if (entry == NONE)
        {
            entry = palette.Append(pixel);
            if (entry == NONE)
                return false;
            if (pixel[3] == 0)
                transparent = entry;
        }
        indices[i] = static_cast<std::uint8_t>(entry);
    }
    plan.palette = palette.Entries();
    plan.colourType = PNG_COLOR_TYPE_PALETTE;
    plan.bitDepth = ImagePixels::PaletteDepth(plan.palette.size(), std::max(record.pngBitDepth, 1), {1, 2, 4, 8});
    return true;
}

/// A sample of one depth at another, rounded; false when it lies past the
/// first depth's range.
bool Rescale(std::uint32_t sample, int from, int to, std::uint16_t& scaled)
{
    const std::uint64_t fromMax = (1u << from) - 1;
    const std::uint64_t toMax = (1u << to) - 1;
    if (sample > fromMax)
        return false;
    scaled = static_cast<std::uint16_t>((sample * toMax + fromMax / 2) / fromMax);
    return true;
}

/// The pixel's sample of one of the image's channels (red, green, blue,
/// alpha) at a depth: below 8 bits the level it stands for; at 16 with its
/// low byte from the file, or as its 8-bit value × 257 where there is none.
std::uint16_t SampleAt(const Rgba& pixel, int channel, int depth, const PngLowBytes* lows, std::size_t i)
{
    const std::uint8_t value = pixel[channel];
    if (depth == 16)
        return static_cast<std::uint16_t>(value << 8 | (lows ? lows->Low(i, channel, value) : value));
    return static_cast<std::uint16_t>(depth == 8 ? value : value / (255 / ((1u << depth) - 1)));
}

/// The tRNS key that a file without alpha gives its transparent pixels, in
/// the plan's colour form and depth: its own, else for RGB the transparent
/// colour. None for an image from no such file: that one takes alpha.
std::vector<std::uint16_t> KeyFor(const FileRecord* record, int colourType, int depth)
{
    if (!record || (record->pngColourType != PNG_COLOR_TYPE_GRAY && record->pngColourType != PNG_COLOR_TYPE_RGB))
        return {};
    const std::vector<std::uint16_t>& own = record->pngColourKey;
    std::vector<std::uint16_t> key(colourType == PNG_COLOR_TYPE_GRAY ? 1 : 3);
    if (own.empty() && key.size() == 1)
        return {};
    const Rgba transparent{ImageFormats::TRANSPARENT_RED, ImageFormats::TRANSPARENT_GREEN,
                           ImageFormats::TRANSPARENT_BLUE, 0};
    for (std::size_t c = 0; c < key.size(); ++c)
    {
        if (own.empty())
            key[c] = SampleAt(transparent, static_cast<int>(c), depth, nullptr, 0);
        else if (!Rescale(own[own.size() == 1 ? 0 : c], record->pngBitDepth, depth, key[c]))
            return {};
    }
    return key;
}

/// Whether the pixels can be stored without an alpha channel, the transparent
/// ones as the plan's key: none partly transparent, none transparent without
/// a key, none opaque in the key's colour. Notes whether any is transparent.
bool FitsWithoutAlpha(const RgbaView& pixels, const PngLowBytes* lows, const Plan& plan, bool& anyTransparent)
{
    anyTransparent = false;
    for (std::size_t i = 0; i < pixels.Count(); ++i)
    {
        const Rgba pixel = pixels[i];
        anyTransparent = anyTransparent || pixel[3] == 0;
        if (pixel[3] == 0 && plan.key.empty())
            return false;
        if (pixel[3] == 0)
            continue;
        if (pixel[3] != 255)
            return false;
        bool keyColour = !plan.key.empty();
        for (std::size_t c = 0; c < plan.key.size() && keyColour; ++c)
            keyColour = SampleAt(pixel, static_cast<int>(c), plan.bitDepth, lows, i) == plan.key[c];
        if (keyColour)
            return false;
    }
    return true;
}

/// Gives the plan the key its pixels need, or the file's own, which stays
/// with the file's form; false when the pixels need an alpha channel instead.
bool PlanWithoutAlpha(const RgbaView& pixels, const FileRecord* record, const PngLowBytes* lows, Plan& plan)
{
    plan.key = KeyFor(record, plan.colourType, plan.bitDepth);
    bool anyTransparent = false;
    if (!FitsWithoutAlpha(pixels, lows, plan, anyTransparent))
        return false;
    if (!anyTransparent && (!record || record->pngColourKey.empty()))
        plan.key.clear();
    return true;
}

/// Grey where every pixel that shows is grey: at the file's own depth when
/// each level is one it can hold, else 8 bits (or 16 for a 16-bit file);
/// transparent pixels through the file's key where it holds, else alpha.
bool PlanGrey(const RgbaView& pixels, const FileRecord& record, const PngLowBytes* lows, Plan& plan)
{
    int depth = record.pngBitDepth;
    for (std::size_t i = 0; i < pixels.Count(); ++i)
    {
        const Rgba pixel = pixels[i];
        if (pixel[3] == 0)
            continue;
        if (pixel[0] != pixel[1] || pixel[1] != pixel[2])
            return false;
        if (depth < 8 && pixel[0] % (255 / ((1 << depth) - 1)) != 0)
            depth = 8;
    }
    plan = Plan{PNG_COLOR_TYPE_GRAY, depth, {}, {}};
    if (record.pngColourType == PNG_COLOR_TYPE_GRAY && PlanWithoutAlpha(pixels, &record, lows, plan))
        return true;
    plan = Plan{PNG_COLOR_TYPE_GRAY_ALPHA, std::max(depth, 8), {}, {}};
    return true;
}

Plan PlanFor(const RgbaView& pixels, const FileRecord* record, const PngLowBytes* lows, std::vector<std::uint8_t>& indices)
{
    Plan plan{PNG_COLOR_TYPE_RGB, 8, {}, {}};
    if (record && record->pngColourType == PNG_COLOR_TYPE_PALETTE && PlanPalette(pixels, *record, plan, indices))
        return plan;
    if (record && (record->pngColourType & PNG_COLOR_MASK_COLOR) == 0 && record->pngColourType >= 0 &&
        PlanGrey(pixels, *record, lows, plan))
        return plan;
    plan = Plan{PNG_COLOR_TYPE_RGB, record && record->pngBitDepth == 16 ? 16 : 8, {}, {}};
    if ((!record || record->pngColourType != PNG_COLOR_TYPE_RGB_ALPHA) && PlanWithoutAlpha(pixels, record, lows, plan))
        return plan;
    return Plan{PNG_COLOR_TYPE_RGB_ALPHA, plan.bitDepth, {}, {}};
}

/// Puts the sample of that index in a row of samples of the depth.
void PutSample(unsigned char* row, std::size_t index, int depth, unsigned value)
{
    if (depth == 16)
    {
        row[2 * index] = static_cast<unsigned char>(value >> 8);
        row[2 * index + 1] = static_cast<unsigned char>(value);
        return;
    }
    PackedBits::Put(row, index, depth, value);
}

/// Row y as the plan stores it, packed to its depth: a palette index, or the
/// samples of grey or RGB then alpha; a transparent pixel as the key where there is one.
void PackRow(const RgbaView& pixels, std::size_t width, const PngLowBytes* lows, const Plan& plan,
             const std::vector<std::uint8_t>& indices, int y, std::vector<unsigned char>& row)
{
    std::fill(row.begin(), row.end(), 0);
    const int samples = SamplesOf(plan.colourType);
    const bool withAlpha = (plan.colourType & PNG_COLOR_MASK_ALPHA) != 0;
    for (std::size_t x = 0; x < width; ++x)
    {
        const std::size_t i = y * width + x;
        const Rgba pixel = pixels[i];
        for (int k = 0; k < samples; ++k)
        {
            const unsigned value = plan.colourType == PNG_COLOR_TYPE_PALETTE ? indices[i]
                                   : pixel[3] == 0 && !plan.key.empty()
                                       ? plan.key[k]
                                       : SampleAt(pixel, withAlpha && k == samples - 1 ? 3 : k, plan.bitDepth, lows, i);
            PutSample(row.data(), x * samples + k, plan.bitDepth, value);
        }
    }
}

/// Whether the image's own RGB rows are what the plan stores.
bool StoredAsIs(const wxImage& image, const Plan& plan)
{
    const std::vector<std::uint16_t> transparent = {ImageFormats::TRANSPARENT_RED, ImageFormats::TRANSPARENT_GREEN,
                                                    ImageFormats::TRANSPARENT_BLUE};
    return plan.colourType == PNG_COLOR_TYPE_RGB && plan.bitDepth == 8 && !image.HasAlpha() &&
           (plan.key.empty() || plan.key == transparent);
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
    adapted.clear();
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
    {
        std::uint16_t scaled = 0;
        if (!Rescale(static_cast<std::uint32_t>(data[i]) << 8 | data[i + 1], record.pngBitDepth, plan.bitDepth, scaled))
            return false;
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

    const ImageFormats::ByteSink* write;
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

/// What to encode; the rows are packed one at a time into row, unless the
/// image's own rows are what the plan stores (row empty).
struct Encoding
{
    png_bytep RowAt(int y) const
    {
        if (row->empty())
            return image->GetData() + static_cast<std::size_t>(y) * image->GetWidth() * 3;
        PackRow(*pixels, static_cast<std::size_t>(image->GetWidth()), lows, *plan, *indices, y, *row);
        return row->data();
    }

    const wxImage* image;
    const RgbaView* pixels;
    const PngLowBytes* lows;
    const Plan* plan;
    const std::vector<std::uint8_t>* indices;
    std::vector<unsigned char>* row;
    std::vector<png_color>* colours;
    std::vector<png_byte>* alphas;
    png_color_16 key;
    std::vector<png_unknown_chunk>* chunks;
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
    const int height = e.image->GetHeight();
    png_set_IHDR(png, info, static_cast<png_uint_32>(e.image->GetWidth()), static_cast<png_uint_32>(height),
                 e.plan->bitDepth, e.plan->colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!e.colours->empty())
        png_set_PLTE(png, info, e.colours->data(), static_cast<int>(e.colours->size()));
    if (!e.alphas->empty())
        png_set_tRNS(png, info, e.alphas->data(), static_cast<int>(e.alphas->size()), nullptr);
    if (!e.plan->key.empty())
        png_set_tRNS(png, info, nullptr, 1, &e.key);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
    if (!e.chunks->empty())
        png_set_unknown_chunks(png, info, e.chunks->data(), static_cast<int>(e.chunks->size()));
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, e.RowAt(y));
    png_write_end(png, info);
    return true;
}

/// The plan's key as libpng takes it.
png_color_16 KeyColour(const Plan& plan)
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

bool Write(const wxImage& image, const FileRecord* record, const ImageFormats::ByteSink& write)
{
    // Low bytes are only ever those of the image's own pixels.
    const PngLowBytes* lows = record && record->pngLowBytes.Covers(image.GetWidth(), image.GetHeight())
                                  ? &record->pngLowBytes
                                  : nullptr;
    std::vector<std::uint8_t> indices;
    const RgbaView pixels(image);
    const Plan plan = PlanFor(pixels, record, lows, indices);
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
    const std::size_t rowBytes =
        (static_cast<std::size_t>(image.GetWidth()) * SamplesOf(plan.colourType) * plan.bitDepth + 7) / 8;
    std::vector<unsigned char> row(StoredAsIs(image, plan) ? 0 : rowBytes);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Sink sink{&write, {}};
    const Encoding encoding{&image, &pixels, lows, &plan, &indices, &row, &colours, &alphas, KeyColour(plan), &chunks};
    const bool written = info && Encode(png, info, &sink, encoding) && sink.Flush();
    png_destroy_write_struct(&png, &info);
    return written;
}

} // namespace PngFile
