// Any text the XPM reader takes must come back pixel for pixel from what the
// writer makes of it.
#include "canvas/formats/XpmReader.h"
#include "canvas/formats/XpmWriter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    wxImage image;
    if (!ReadXpm(std::string(reinterpret_cast<const char*>(data), size), image))
        return 0;
    wxImage again;
    if (!ReadXpm(WriteXpm(image, "fuzz_xpm"), again))
        std::abort();
    if (again.GetSize() != image.GetSize() ||
        std::memcmp(again.GetData(), image.GetData(), static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3) != 0)
        std::abort();
    return 0;
}
