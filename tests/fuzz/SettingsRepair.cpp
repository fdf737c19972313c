// Whatever the settings file holds, the repair made at start leaves a text the
// store reads without an assertion or a message box, and every key the store
// read at the root before reads the same after.
#include "app/SettingsText.h"
#include "support/StoreReading.h"

#include <wx/init.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

wxString Folder()
{
    static std::string folder = [] {
        char pattern[] = "/tmp/pixwell-fuzz-settings-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static wxInitializer toolkit;
    // The program runs in the user's locale, as GTK sets it.
    static const char* locale = std::setlocale(LC_ALL, "C.UTF-8");
    (void)locale;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const StoreReading after = ReadWithTheStore(SaneSettingsText(text), Folder());
    if (after.assertions != 0 || after.complaints != 0)
        std::abort();
    const StoreReading before = ReadWithTheStore(text, Folder());
    if (before.assertions == 0 && before.rootKeys != after.rootKeys)
        std::abort();
    return 0;
}
