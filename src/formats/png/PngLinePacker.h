#pragma once

#include "formats/ImagePixels.h"
#include "formats/png/PngLowBytes.h"
#include "formats/png/PngPaletteIndex.h"
#include "formats/png/PngPlan.h"

#include <wx/image.h>

#include <cstddef>

/// Pixels of the image as a plan stores them, packed to its depth: a palette
/// index, or the samples of grey or RGB then alpha, a transparent pixel as the
/// key where there is one. Packing only reads, so that several threads may
/// pack lines of one image at once.
class PngLinePacker
{
public:
    /// lows are the 16-bit samples' low bytes of the image's pixels, or null.
    PngLinePacker(const wxImage& image, const PngPlan& plan, const PngLowBytes* lows);

    /// The bytes that count pixels of row y take.
    std::size_t Bytes(int count) const;
    /// count pixels of row y, from column x0 on every step columns, packed:
    /// into scratch (Bytes(count) long), or where the image holds them so already.
    const unsigned char* Pack(int y, int x0, int step, int count, unsigned char* scratch) const;

private:
    unsigned Index(const ImagePixels::Rgba& pixel) const;

    const wxImage& m_image;
    const ImagePixels::RgbaView m_pixels;
    const PngPlan& m_plan;
    const PngLowBytes* m_lows;
    const PngPaletteIndex m_palette;
    /// The first transparent palette entry, which transparent pixels of colours
    /// without an entry take.
    unsigned m_transparentEntry = 0;
    /// Whether the image's own RGB rows are what the plan stores.
    bool m_storedAsIs;
};
