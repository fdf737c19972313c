#include "services/SettingsStore.h"

#include "services/AtomicFile.h"
#include "services/StoreText.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <fstream>
#include <iterator>

SettingsStore::SettingsStore()
    : wxFileConfig("Pixwell", "Vell_Applications"), m_path(GetLocalFileName("Pixwell").fn_str())
{
}

// The toolkit's destructor would flush through its own writer, which removes
// the old file before renaming the new one and replaces a link with a file.
// Flushed here first, nothing is left for it to write.
SettingsStore::~SettingsStore()
{
    Flush();
}

bool SettingsStore::Flush(bool)
{
    std::string text;
    if (!StoreText(*this, &text))
        return false;
    std::ifstream in(m_path, std::ios::binary);
    if (in && std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == text)
        return true;
    if (AtomicFile::Replace(m_path, text))
        return true;
    // Saving cleared the toolkit's dirty flag, but what is unwritten stays
    // unwritten: the next flush compares with the file again and retries. The
    // failure is told as the toolkit's own writer tells it, in a box the user sees.
    wxLogError(_("Failed to update user configuration file."));
    return false;
}
