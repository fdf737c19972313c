#pragma once

#include "formats/png/PngRecord.h"
#include "formats/ImagePixels.h"
#include "formats/png/PngLowBytes.h"

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

/// How an image is stored in a PNG: the form of the file it came from where
/// the pixels still fit it, else RGB, with alpha when needed.
struct PngPlan
{
    int colourType;
    int bitDepth;
    /// A palette plan's entries: the file's in their order, new colours appended.
    std::vector<ImagePixels::Rgba> palette;
    /// The tRNS colour key at the plan's depth, grey or red, green, blue,
    /// which transparent pixels are written as; empty for none.
    std::vector<std::uint16_t> key;
    /// Whether the file is written interlaced (Adam7), as the file it came from was.
    bool interlaced;

    /// The plan for the pixels and the file they came from, if any, whose
    /// 16-bit samples' low bytes are lows (or none).
    static PngPlan For(const ImagePixels::RgbaView& pixels, const PngRecord* record, const PngLowBytes* lows);

    /// The samples a pixel holds.
    int Samples() const;
    /// The bytes a pixel takes, at least one: the distance the filters look back.
    int PixelBytes() const;

    /// The record's chunks that still hold for the plan, as libpng writes
    /// them: a background in the plan's form (its data held in backgrounds),
    /// the significant bits only in the same form.
    std::vector<png_unknown_chunk> ChunksFrom(const PngRecord* record,
                                              std::deque<std::vector<unsigned char>>& backgrounds) const;
};

/// The samples a pixel of that colour type stores.
int PngSamplesOf(int colourType);

/// The pixel's sample of one of the image's channels (red, green, blue,
/// alpha) at a depth: below 8 bits the level it stands for; at 16 with its
/// low byte from lows (pixel number i), or as its 8-bit value × 257 where there is none.
std::uint16_t PngSampleAt(const ImagePixels::Rgba& pixel, int channel, int depth, const PngLowBytes* lows, std::size_t i);
