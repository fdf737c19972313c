// Any text the XPM reader takes must come back pixel for pixel from what the
// writer makes of it, unchanged byte for byte from a save that keeps its
// text, and edited (a cell painted, then a transparent column added) with
// the edited pixels from such a save.
#include "formats/HeaderCheck.h"
#include "formats/xpm/XpmReader.h"
#include "formats/xpm/XpmUpdate.h"
#include "formats/xpm/XpmWriter.h"
#include "support/SamePixels.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    wxImage image;
    if (!ReadXpm(text, image))
        return 0;
    wxImage again;
    if (!ReadXpm(WriteXpm(image, "fuzz_xpm"), again) || !SamePixels(again, image, PixelMatch::Exact))
        std::abort();
    XpmRecord source;
    source.text = text;
    source.rowPrints = XpmRowPrints(image);
    std::string updated;
    if (!UpdateXpm(image, source, "", updated) || !updated.empty())
        std::abort();
    image.SetMaskColour(255, 0, 255);
    image.SetRGB(0, 0, data[0], data[size / 2], data[size - 1]);
    if (!UpdateXpm(image, source, "", updated) || !ReadXpm(updated.empty() ? text : updated, again) ||
        !SamePixels(again, image, PixelMatch::Exact))
        std::abort();
    if (!HeaderCheck::SaneSize(image.GetWidth() + 1, image.GetHeight()))
        return 0;
    image.Resize(wxSize(image.GetWidth() + 1, image.GetHeight()), wxPoint(0, 0), -1, -1, -1);
    if (!UpdateXpm(image, source, "fuzz", updated) || !ReadXpm(updated, again) ||
        !SamePixels(again, image, PixelMatch::Exact))
        std::abort();
    return 0;
}
