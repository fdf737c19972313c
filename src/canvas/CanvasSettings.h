#pragma once

#include <cstdint>

class wxConfigBase;

/// The canvas's view settings; only the cell size and the grid are remembered.
struct CanvasSettings
{
    bool showGrid = true;
    std::int32_t originX = 5;
    std::int32_t originY = 30;
    std::int32_t pixelSize = 10;
    std::int32_t viewWidth = 0;
    std::int32_t viewHeight = 0;

    static constexpr int MIN_PIXEL_SIZE = 1;
    static constexpr int MAX_PIXEL_SIZE = 20;

    /// Reads "psz" and "showgrid"; a missing or unreadable key keeps the field.
    void LoadFromConfig(wxConfigBase* config);
    void SaveToConfig(wxConfigBase* config) const;
};
