#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// The low bytes of a 16-bit PNG's samples, which the image's 8 bits a channel
/// cannot hold: the image holds the high bytes. They are kept in the file's own
/// channels (grey, grey and alpha, RGB or RGBA), each as its difference from
/// its high byte, so that a sample that is its 8-bit value × 257 is a zero:
/// a repainted pixel is all zeros, and nothing is held while every sample is one.
class PngLowBytes
{
public:
    PngLowBytes() = default;
    /// For pixels of that size, with the channels the file stores (1 to 4).
    PngLowBytes(int width, int height, int channels);

    /// Takes the low bytes of row y from libpng's 16-bit samples, big-endian,
    /// in red, green, blue and, for 4 samples a pixel, alpha.
    void StoreRow(int y, const std::uint8_t* samples, int samplesPerPixel);
    /// The low byte of the sample whose high byte the image holds, by the
    /// image's channel (red, green, blue, alpha): the high byte again for a
    /// channel the file did not store.
    std::uint8_t Low(std::size_t pixel, int channel, std::uint8_t high) const
    {
        const int stored = m_storedOf[channel];
        return m_differences.empty() || stored < 0
                   ? high
                   : static_cast<std::uint8_t>(high ^ m_differences[pixel * m_channels + stored]);
    }
    /// The pixel's 8-bit value changed: its samples become that value × 257.
    void Repaint(std::size_t pixel);
    /// Keeps the top-left pixels; new ones are their 8-bit values × 257.
    void Resize(int width, int height);
    /// Whether any sample has a low byte other than its high one.
    bool Holds() const { return !m_differences.empty(); }
    /// Whether these are the low bytes of pixels of that size.
    bool Covers(int width, int height) const { return m_width == width && m_height == height; }

private:
    int m_width = 0;
    int m_height = 0;
    int m_channels = 0;
    /// Where each of the image's channels is stored, or -1; and the image's
    /// channel each stored one comes from.
    int m_storedOf[4] = {-1, -1, -1, -1};
    int m_sourceOf[4] = {0, 0, 0, 0};
    std::vector<std::uint8_t> m_differences;
};
