// Whatever the settings file holds, the repair made at start leaves a text the
// store reads without an assertion or a message box; every key the store read
// at the root before reads the same after, and again once the store has
// written the text back, as it does at exit.
#include "services/SettingsRepair.h"
#include "support/StoreReading.h"
#include "support/TempDir.h"

#include <wx/init.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static wxInitializer toolkit;
    static TempDir folder;
    // The program runs in the user's locale, as GTK sets it.
    static const char* locale = std::setlocale(LC_ALL, "C.UTF-8");
    (void)locale;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const StoreReading after = ReadWithTheStore(SaneSettingsText(text), folder.Path(""));
    if (after.assertions != 0 || after.complaints != 0)
        std::abort();
    const StoreReading written = ReadWithTheStore(after.written, folder.Path(""));
    if (written.assertions != 0 || written.complaints != 0 || written.rootKeys != after.rootKeys)
        std::abort();
    const StoreReading before = ReadWithTheStore(text, folder.Path(""));
    if (before.assertions == 0 && before.rootKeys != after.rootKeys)
        std::abort();
    return 0;
}
