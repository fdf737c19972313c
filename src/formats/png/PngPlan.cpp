#include "formats/png/PngPlan.h"

#include "formats/ImageFormats.h"
#include "formats/png/PngPaletteIndex.h"

#include <algorithm>
#include <cstring>

namespace {

using ImagePixels::Rgba;
using ImagePixels::RgbaView;

/// Gives the plan another form, without palette or key.
void Reform(PngPlan& plan, int colourType, int bitDepth)
{
    plan.colourType = colourType;
    plan.bitDepth = bitDepth;
    plan.palette.clear();
    plan.key.clear();
}

/// The file's palette in its order, new colours appended; false when more
/// than 256 entries would be needed. A transparent pixel whose colour has no
/// entry takes the first transparent one, whatever colour it holds.
bool PlanPalette(const RgbaView& pixels, const PngRecord& record, PngPlan& plan)
{
    std::vector<Rgba> entries = record.palette;
    PngPaletteIndex index(entries);
    const auto clear = std::find_if(entries.begin(), entries.end(), [](const Rgba& c) { return c[3] == 0; });
    bool anyTransparent = clear != entries.end();
    Rgba previous{};
    for (std::size_t i = 0; i < pixels.Count(); ++i)
    {
        const Rgba pixel = pixels[i];
        // Runs of one colour are most of a drawn image: they cost no lookup.
        if ((i > 0 && pixel == previous) || index.Find(pixel) != PngPaletteIndex::NONE ||
            (pixel[3] == 0 && anyTransparent))
        {
            previous = pixel;
            continue;
        }
        previous = pixel;
        if (entries.size() >= 256)
            return false;
        index.Add(pixel, entries.size());
        entries.push_back(pixel);
        anyTransparent = anyTransparent || pixel[3] == 0;
    }
    Reform(plan, PNG_COLOR_TYPE_PALETTE, ImagePixels::PaletteDepth(entries.size(), std::max(record.bitDepth, 1), {1, 2, 4, 8}));
    plan.palette = std::move(entries);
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

/// The tRNS key that a file without alpha gives its transparent pixels, in
/// the plan's colour form and depth: its own, else for RGB the transparent
/// colour. None for an image from no such file: that one takes alpha.
std::vector<std::uint16_t> KeyFor(const PngRecord* record, int colourType, int depth)
{
    if (!record || (record->colourType != PNG_COLOR_TYPE_GRAY && record->colourType != PNG_COLOR_TYPE_RGB))
        return {};
    const std::vector<std::uint16_t>& own = record->colourKey;
    std::vector<std::uint16_t> key(colourType == PNG_COLOR_TYPE_GRAY ? 1 : 3);
    if (own.empty() && key.size() == 1)
        return {};
    const Rgba transparent{ImageFormats::TRANSPARENT_RED, ImageFormats::TRANSPARENT_GREEN,
                           ImageFormats::TRANSPARENT_BLUE, 0};
    for (std::size_t c = 0; c < key.size(); ++c)
    {
        if (own.empty())
            key[c] = PngSampleAt(transparent, static_cast<int>(c), depth, nullptr, 0);
        else if (!Rescale(own[own.size() == 1 ? 0 : c], record->bitDepth, depth, key[c]))
            return {};
    }
    return key;
}

/// Whether the pixels can be stored without an alpha channel, the transparent
/// ones as the plan's key: none partly transparent, none transparent without
/// a key, none opaque in the key's colour. Notes whether any is transparent.
bool FitsWithoutAlpha(const RgbaView& pixels, const PngLowBytes* lows, const PngPlan& plan, bool& anyTransparent)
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
        // At 8 bits a sample or more, the first byte tells most pixels from the key.
        if (plan.key.empty() || (plan.bitDepth >= 8 && pixel[0] != plan.key[0] >> (plan.bitDepth - 8)))
            continue;
        bool keyColour = true;
        for (std::size_t c = 0; c < plan.key.size() && keyColour; ++c)
            keyColour = PngSampleAt(pixel, static_cast<int>(c), plan.bitDepth, lows, i) == plan.key[c];
        if (keyColour)
            return false;
    }
    return true;
}

/// Gives the plan the key its pixels need, or the file's own, which stays
/// with the file's form; false when the pixels need an alpha channel instead.
bool PlanWithoutAlpha(const RgbaView& pixels, const PngRecord* record, const PngLowBytes* lows, PngPlan& plan)
{
    plan.key = KeyFor(record, plan.colourType, plan.bitDepth);
    bool anyTransparent = false;
    if (!FitsWithoutAlpha(pixels, lows, plan, anyTransparent))
        return false;
    if (!anyTransparent && (!record || record->colourKey.empty()))
        plan.key.clear();
    return true;
}

/// Grey where every pixel that shows is grey: at the file's own depth when
/// each level is one it can hold, else 8 bits (or 16 for a 16-bit file);
/// transparent pixels through the file's key where it holds, else alpha.
bool PlanGrey(const RgbaView& pixels, const PngRecord& record, const PngLowBytes* lows, PngPlan& plan)
{
    int depth = record.bitDepth;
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
    Reform(plan, PNG_COLOR_TYPE_GRAY, depth);
    if (record.colourType == PNG_COLOR_TYPE_GRAY && PlanWithoutAlpha(pixels, &record, lows, plan))
        return true;
    Reform(plan, PNG_COLOR_TYPE_GRAY_ALPHA, std::max(depth, 8));
    return true;
}

/// The background colour in the plan's form: its samples scaled from the
/// file's depth to the plan's; the same whether alpha joins the colour or not.
/// False when the plan's form cannot say it (grey for colour, or a palette).
bool AdaptBackground(const std::vector<unsigned char>& data, const PngRecord& record, const PngPlan& plan,
                     std::vector<unsigned char>& adapted)
{
    const bool wasPalette = record.colourType == PNG_COLOR_TYPE_PALETTE;
    if (wasPalette || plan.colourType == PNG_COLOR_TYPE_PALETTE)
    {
        adapted = data;
        return wasPalette && plan.colourType == PNG_COLOR_TYPE_PALETTE;
    }
    if ((record.colourType & PNG_COLOR_MASK_COLOR) != (plan.colourType & PNG_COLOR_MASK_COLOR))
        return false;
    adapted.clear();
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
    {
        std::uint16_t scaled = 0;
        if (!Rescale(static_cast<std::uint32_t>(data[i]) << 8 | data[i + 1], record.bitDepth, plan.bitDepth, scaled))
            return false;
        adapted.push_back(static_cast<unsigned char>(scaled >> 8));
        adapted.push_back(static_cast<unsigned char>(scaled));
    }
    return true;
}

} // namespace

PngPlan PngPlan::For(const RgbaView& pixels, const PngRecord* record, const PngLowBytes* lows)
{
    PngPlan plan{PNG_COLOR_TYPE_RGB, 8, {}, {}, record && record->interlaced};
    if (record && record->colourType == PNG_COLOR_TYPE_PALETTE && PlanPalette(pixels, *record, plan))
        return plan;
    if (record && (record->colourType & PNG_COLOR_MASK_COLOR) == 0 && record->colourType >= 0 &&
        PlanGrey(pixels, *record, lows, plan))
        return plan;
    Reform(plan, PNG_COLOR_TYPE_RGB, record && record->bitDepth == 16 ? 16 : 8);
    if ((!record || record->colourType != PNG_COLOR_TYPE_RGB_ALPHA) && PlanWithoutAlpha(pixels, record, lows, plan))
        return plan;
    Reform(plan, PNG_COLOR_TYPE_RGB_ALPHA, plan.bitDepth);
    return plan;
}

int PngPlan::Samples() const
{
    return PngSamplesOf(colourType);
}

int PngPlan::PixelBytes() const
{
    return std::max(1, Samples() * bitDepth / 8);
}

std::vector<png_unknown_chunk> PngPlan::ChunksFrom(const PngRecord* record,
                                                   std::deque<std::vector<unsigned char>>& backgrounds) const
{
    std::vector<png_unknown_chunk> chunks;
    if (!record)
        return chunks;
    const bool sameForm = record->colourType == colourType && record->bitDepth == bitDepth;
    for (const PngChunk& kept : record->chunks)
    {
        if (kept.name == "sBIT" && !sameForm)
            continue;
        const bool isBackground = kept.name == "bKGD";
        if (isBackground)
            backgrounds.emplace_back();
        if (isBackground && !AdaptBackground(kept.data, *record, *this, backgrounds.back()))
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

int PngSamplesOf(int colourType)
{
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        return 1;
    return ((colourType & PNG_COLOR_MASK_COLOR) != 0 ? 3 : 1) + ((colourType & PNG_COLOR_MASK_ALPHA) != 0 ? 1 : 0);
}

std::uint16_t PngSampleAt(const Rgba& pixel, int channel, int depth, const PngLowBytes* lows, std::size_t i)
{
    const std::uint8_t value = pixel[channel];
    if (depth == 16)
        return static_cast<std::uint16_t>(value << 8 | (lows ? lows->Low(i, channel, value) : value));
    return static_cast<std::uint16_t>(depth == 8 ? value : value / (255 / ((1u << depth) - 1)));
}
