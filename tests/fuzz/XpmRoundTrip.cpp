// Any text the XPM reader takes must come back pixel for pixel from what the
// writer makes of it.
#include "canvas/formats/XpmReader.h"
#include "canvas/formats/XpmWriter.h"
#include "support/SamePixels.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    wxImage image;
    if (!ReadXpm(std::string(reinterpret_cast<const char*>(data), size), image))
        return 0;
    wxImage again;
    if (!ReadXpm(WriteXpm(image, "fuzz_xpm"), again))
        std::abort();
    if (!SamePixels(image, again, PixelMatch::Exact))
        std::abort();
    return 0;
}
