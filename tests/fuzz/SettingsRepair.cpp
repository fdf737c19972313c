// Whatever the settings file holds, the text the start gives the store is read
// without an assertion or a message box, and so is what the store writes of it
// at exit; a text kept whole reads as the store read it.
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
    const std::string sane = SaneSettingsText(text);
    const StoreReading after = ReadWithTheStore(sane, folder.Path(""));
    if (after.assertions != 0 || after.complaints != 0)
        std::abort();
    const StoreReading written = ReadWithTheStore(after.written, folder.Path(""));
    if (written.assertions != 0 || written.complaints != 0 || written.rootKeys != after.rootKeys)
        std::abort();
    if (sane == text && ReadWithTheStore(text, folder.Path("")).rootKeys != after.rootKeys)
        std::abort();
    return 0;
}
