#include "canvas/CanvasSettings.h"

#include "services/ConfigNumber.h"

#include <wx/confbase.h>

#include <algorithm>

void CanvasSettings::LoadFromConfig(wxConfigBase* config)
{
    long storedSize = 0;
    // A stored size out of range is clamped: cell positions are divided by it.
    if (ReadConfigNumber(*config, "psz", &storedSize))
        pixelSize = static_cast<std::int32_t>(std::clamp<long>(storedSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE));
    long storedGrid = 0;
    if (ReadConfigNumber(*config, "showgrid", &storedGrid) && (storedGrid == 0 || storedGrid == 1))
        showGrid = storedGrid == 1;
}

void CanvasSettings::SaveToConfig(wxConfigBase* config) const
{
    config->Write("psz", static_cast<long>(pixelSize));
    config->Write("showgrid", showGrid);
}
