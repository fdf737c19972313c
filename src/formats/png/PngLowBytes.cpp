/*
 * Keeps, for each stored sample, its high byte xor its low byte, and allocates them only once a
 * row has a sample where the two differ. The constructor maps image channels to stored ones and
 * back; StoreRow uses the one map to pick samples and Low the other to find them again. An empty
 * m_differences means all zeros, which Repaint and Resize leave as it is.
 */
#include "formats/png/PngLowBytes.h"

#include <algorithm>
#include <cstring>

PngLowBytes::PngLowBytes(int width, int height, int channels) : m_width(width), m_height(height), m_channels(channels)
{
    // Grey gives red, green and blue alike; alpha comes last.
    for (int channel = 0; channel < 3; ++channel)
        m_storedOf[channel] = channels <= 2 ? 0 : channel;
    if (channels == 2 || channels == 4)
        m_storedOf[3] = channels - 1;
    // Downwards, so that red is written last: grey with alpha gets sources 0 and 3.
    for (int channel = 3; channel >= 0; --channel)
    {
        if (m_storedOf[channel] >= 0)
            m_sourceOf[m_storedOf[channel]] = channel;
    }
}

void PngLowBytes::StoreRow(int y, const std::uint8_t* samples, int samplesPerPixel)
{
    // Locals, not members: stores of bytes may alias anything, members included.
    const std::size_t width = static_cast<std::size_t>(m_width);
    const int channels = m_channels;
    int offsets[4];
    // Byte offsets of the high bytes in libpng's pixel: grey with alpha reads at 0 and 6, so it
    // needs 4 samples a pixel.
    for (int stored = 0; stored < channels; ++stored)
        offsets[stored] = 2 * m_sourceOf[stored];
    const std::size_t step = 2 * static_cast<std::size_t>(samplesPerPixel);
    // Room is made at the first sample that needs it: a file widened from
    // 8 bits, every sample v × 257, costs nothing.
    if (m_differences.empty())
    {
        std::uint8_t any = 0;
        for (std::size_t x = 0; x < width; ++x)
        {
            for (int stored = 0; stored < channels; ++stored)
                any |= samples[x * step + offsets[stored]] ^ samples[x * step + offsets[stored] + 1];
        }
        if (any == 0)
            return;
        // Made for the whole image and zeroed, so rows passed over earlier read correctly.
        m_differences.assign(width * m_height * channels, 0);
    }
    std::uint8_t* out = m_differences.data() + static_cast<std::size_t>(y) * width * channels;
    for (std::size_t x = 0; x < width; ++x)
    {
        // For 0x1234 this stores 0x12 ^ 0x34 = 0x26, and Low gets 0x34 back as 0x12 ^ 0x26.
        for (int stored = 0; stored < channels; ++stored)
            *out++ = samples[x * step + offsets[stored]] ^ samples[x * step + offsets[stored] + 1];
    }
}

void PngLowBytes::Repaint(std::size_t pixel)
{
    if (!m_differences.empty())
        std::fill_n(m_differences.begin() + pixel * m_channels, m_channels, 0);
}

void PngLowBytes::Resize(int width, int height)
{
    if (!m_differences.empty())
    {
        // Widening RGB from 100 to 150 columns copies 300 bytes of each 450-byte row and leaves
        // the rest zero.
        const std::size_t kept = static_cast<std::size_t>(std::min(width, m_width)) * m_channels;
        std::vector<std::uint8_t> resized(static_cast<std::size_t>(width) * height * m_channels, 0);
        for (int y = 0; y < std::min(height, m_height); ++y)
            std::memcpy(resized.data() + static_cast<std::size_t>(y) * width * m_channels,
                        m_differences.data() + static_cast<std::size_t>(y) * m_width * m_channels, kept);
        m_differences = std::move(resized);
    }
    // Set last, as the copy needs the old width, and also when nothing is held, so that Covers
    // stays right.
    m_width = width;
    m_height = height;
}
