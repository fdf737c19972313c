#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Where the parts of an XPM's text lie, as ScanXpm found and checked them in
/// one text: every offset lies within that text and means nothing for another.
struct XpmLayout
{
    /// The most characters per pixel that a file may have.
    static constexpr int MAX_PER_PIXEL = 31;

    /// A run of the text.
    struct Span
    {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
    };

    /// The C array's name in the declaration; empty when none was recognised.
    Span arrayName;
    /// The digits of the width, the height, the number of colours and the
    /// characters per pixel in the values line, after any sign.
    Span numbers[4];
    /// The hotspot's two numbers with the blanks before them; empty when there is no hotspot.
    Span hotspot;
    int width = 0;
    int height = 0;
    int colours = 0;
    int perPixel = 0;
    int hotspotX = 0;
    int hotspotY = 0;
    /// Where each colour line's and each row's characters begin, just past its
    /// opening quote. A colour line holds at least perPixel characters, a row
    /// at least width × perPixel, and each is followed by its closing quote.
    std::vector<std::uint32_t> colourLines;
    std::vector<std::uint32_t> rows;
};

/// Finds the values line, the colour lines and the rows of an XPM: the C
/// strings in order, outside comments. False when the values line gives no
/// sane size, or a colour line or row is missing or too short. Only the
/// strings the values line announces are read, so nothing past them costs
/// time or memory.
bool ScanXpm(const std::string& text, XpmLayout& layout);

/// A character between words of an XPM's strings, as a C++ stream reads
/// words: a space, tab, line or page break.
bool IsXpmBlank(char c);
