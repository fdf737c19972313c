#pragma once

#include "formats/xpm/XpmLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The colour lines of an XPM as X11 programs read them: the colour of the
/// visual key c, else g, g4, m, else s; values in #RGB to #RRRRGGGGBBBB or as
/// X11 colour names, "None" as transparent. A code that two lines define
/// reads as the last of them, as libXpm (at one or two characters a pixel)
/// and ImageMagick read it.
class XpmColourTable
{
public:
    struct Colour
    {
        unsigned char rgb[3];
        bool transparent;
    };

    /// Reads every colour line of the layout; false at the first that gives no
    /// colour. The table looks codes up in the text, which must outlive it.
    bool Read(const std::string& text, const XpmLayout& layout);

    /// The line that a code of the file's characters per pixel reads as, or -1
    /// when no line defines it.
    int Find(const char* code) const;
    /// Whether every code has a place of its own in the table (codes of few
    /// characters, or drawn from few different ones): then DirectFind serves.
    bool IsDirect() const { return m_radix != 0; }
    /// Find for a direct table, without a search; perPixel is the file's, given
    /// where it is a constant so that the lookup unrolls.
    int DirectFind(const char* code, size_t perPixel) const
    {
        return static_cast<int>(m_slots[DirectSlot(code, perPixel)]) - 1;
    }
    size_t Size() const { return m_colours.size(); }
    const Colour& operator[](int line) const { return m_colours[static_cast<size_t>(line)]; }
    /// True when another line defines the same code.
    bool IsRepeated(int line) const { return m_repeated[static_cast<size_t>(line)]; }
    bool AnyTransparent() const { return m_anyTransparent; }
    size_t PerPixel() const { return m_perPixel; }

private:
    void ChooseDirect(const XpmLayout& layout);
    size_t DirectSlot(const char* code, size_t perPixel) const
    {
        size_t slot = 0;
        for (size_t i = 0; i < perPixel; ++i)
            slot = slot * m_radix + m_digits[static_cast<unsigned char>(code[i])];
        return slot;
    }
    void Index(int line);
    size_t SlotOf(const char* code) const;
    std::uint32_t Head(const char* code) const;

    const char* m_text = nullptr;
    const std::uint32_t* m_codes = nullptr;
    size_t m_perPixel = 0;
    std::vector<Colour> m_colours;
    std::vector<bool> m_repeated;
    bool m_anyTransparent = false;
    /// Line + 1 by code, 0 for none: in a direct table the place is the code
    /// read as a number whose digits are its characters' (m_digits) in base
    /// m_radix, else a hash of it.
    std::vector<std::uint32_t> m_slots;
    /// The most places a direct table may have (8 MB), enough for every code
    /// of three characters of printable ASCII, and those it may always have.
    static constexpr size_t MAX_DIRECT_SLOTS = size_t(1) << 21;
    static constexpr size_t SMALL_DIRECT_SLOTS = size_t(1) << 17;
    /// Each character's digit, from 1; 0 for those no line's code holds, so
    /// that a code with one has a place no line has. m_radix 0 when hashed.
    std::uint16_t m_digits[256] = {};
    size_t m_radix = 0;
    /// The first characters of each line's code when hashed, compared before
    /// the rest: looking codes up from pixels stays within the table's own memory.
    static constexpr size_t HEAD_SIZE = 4;
    std::vector<std::uint32_t> m_heads;
};

/// An X11 colour: "#" with 3, 6, 9 or 12 hex digits, or a name from X11's colour
/// database (letter case and spaces ignored).
bool ParseX11Colour(std::string_view value, unsigned char rgb[3]);
