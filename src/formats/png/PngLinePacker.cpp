/*
 * Turns a stretch of image pixels into the bytes of a PNG line in the plan's form. Pack either
 * points straight into the image's RGB rows or builds the line sample by sample in scratch,
 * choosing each value through Index, the key or PngSampleAt and writing it with PutSample. The
 * constructor settles what holds for all lines, and the image, plan and low bytes are held by
 * reference or pointer, so they must outlive the packer.
 */
#include "formats/png/PngLinePacker.h"

#include "formats/PackedBits.h"

#include <algorithm>
#include <cstring>

namespace {

using ImagePixels::Rgba;

/// Puts the sample of that index in a line of samples of the depth.
void PutSample(unsigned char* line, std::size_t index, int depth, unsigned value)
{
    if (depth == 16)
    {
        // PNG stores 16-bit samples high byte first.
        line[2 * index] = static_cast<unsigned char>(value >> 8);
        line[2 * index + 1] = static_cast<unsigned char>(value);
        return;
    }
    if (depth == 8)
    {
        line[index] = static_cast<unsigned char>(value);
        return;
    }
    PackedBits::Put(line, index, depth, value);
}

bool StoredAsIs(const wxImage& image, const PngPlan& plan)
{
    const std::vector<std::uint16_t> transparent = {ImageFormats::TRANSPARENT_RED, ImageFormats::TRANSPARENT_GREEN,
                                                    ImageFormats::TRANSPARENT_BLUE};
    // Any other key has to be written in place of the transparent pixels' colour, which takes the
    // sample loop.
    return plan.colourType == PNG_COLOR_TYPE_RGB && plan.bitDepth == 8 && !image.HasAlpha() &&
           (plan.key.empty() || plan.key == transparent);
}

} // namespace

PngLinePacker::PngLinePacker(const wxImage& image, const PngPlan& plan, const PngLowBytes* lows)
    : m_image(image), m_pixels(image), m_plan(plan), m_lows(lows), m_palette(plan.palette),
      m_storedAsIs(StoredAsIs(image, plan))
{
    const auto clear = std::find_if(plan.palette.begin(), plan.palette.end(), [](const Rgba& c) { return c[3] == 0; });
    if (clear != plan.palette.end())
        m_transparentEntry = static_cast<unsigned>(clear - plan.palette.begin());
}

std::size_t PngLinePacker::Bytes(int count) const
{
    // Rounded up to whole bytes: 5 pixels of one 2-bit sample are 10 bits, so 2 bytes.
    return (static_cast<std::size_t>(count) * m_plan.Samples() * m_plan.bitDepth + 7) / 8;
}

const unsigned char* PngLinePacker::Pack(int y, int x0, int step, int count, unsigned char* scratch) const
{
    const std::size_t first = static_cast<std::size_t>(y) * m_image.GetWidth() + x0;
    // Only neighbouring columns lie together in the image. Scratch stays untouched here, so
    // callers must use the pointer returned.
    if (m_storedAsIs && step == 1)
        return m_image.GetData() + 3 * first;
    // Packed values of fewer than 8 bits are ored in.
    if (m_plan.bitDepth < 8)
        std::memset(scratch, 0, Bytes(count));
    const int samples = m_plan.Samples();
    const bool withAlpha = (m_plan.colourType & PNG_COLOR_MASK_ALPHA) != 0;
    const bool palette = m_plan.colourType == PNG_COLOR_TYPE_PALETTE;
    std::size_t out = 0;
    for (int k = 0; k < count; ++k)
    {
        const std::size_t i = first + static_cast<std::size_t>(k) * step;
        const Rgba pixel = m_pixels[i];
        for (int s = 0; s < samples; ++s, ++out)
        {
            // Alpha is channel 3 of the pixel but the last sample stored: in grey with alpha,
            // sample 1 reads channel 3.
            const unsigned value = palette ? Index(pixel)
                                   : pixel[3] == 0 && !m_plan.key.empty()
                                       ? m_plan.key[s]
                                       : PngSampleAt(pixel, withAlpha && s == samples - 1 ? 3 : s, m_plan.bitDepth, m_lows, i);
            PutSample(scratch, out, m_plan.bitDepth, value);
        }
    }
    return scratch;
}

unsigned PngLinePacker::Index(const Rgba& pixel) const
{
    const std::size_t entry = m_palette.Find(pixel);
    // PlanPalette gives every pixel that shows an entry, so with its plans only transparent pixels
    // miss.
    return entry == PngPaletteIndex::NONE ? m_transparentEntry : static_cast<unsigned>(entry);
}
