#include "canvas/CanvasSettings.h"

#include <wx/confbase.h>

#include <algorithm>

namespace {

// Keys are read as text and parsed here: the store's own numeric and boolean
// readers log an error or assert on a value a user edited by hand.
bool ReadNumber(wxConfigBase* config, const wxString& key, long* value)
{
    wxString text;
    return config->Read(key, &text) && text.Trim().Trim(false).ToLong(value);
}

} // namespace

void CanvasSettings::LoadFromConfig(wxConfigBase* config)
{
    long storedSize = 0;
    // A stored size out of range is clamped: cell positions are divided by it.
    if (ReadNumber(config, "psz", &storedSize))
        pixelSize = static_cast<std::int32_t>(std::clamp<long>(storedSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE));
    long storedGrid = 0;
    if (ReadNumber(config, "showgrid", &storedGrid) && (storedGrid == 0 || storedGrid == 1))
        showGrid = storedGrid == 1;
}

void CanvasSettings::SaveToConfig(wxConfigBase* config) const
{
    config->Write("psz", static_cast<long>(pixelSize));
    config->Write("showgrid", showGrid);
}
