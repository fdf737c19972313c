#include "services/SettingsStore.h"

#include "services/AtomicFile.h"
#include "services/RegularFile.h"
#include "services/SettingsRepair.h"
#include "services/StoreText.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace {

std::string SettingsPath()
{
    return std::string(wxFileConfig::GetLocalFileName("Pixwell").fn_str());
}

/// The store reads its stream while it is made: a temporary serves.
wxInputStream& Readable(wxMemoryInputStream&& stream)
{
    return stream;
}

} // namespace

SettingsStore::SettingsStore() : SettingsStore(SettingsPath(), ReadSettingsFile(SettingsPath()))
{
}

SettingsStore::SettingsStore(const std::string& path, const SettingsFile& file)
    : wxFileConfig(Readable(wxMemoryInputStream(file.text.data(), file.text.size())), wxConvUTF8),
      m_path(path),
      m_writable(file.writable)
{
    // A value is read as written: a file's name may hold "$HOME" or "$(", and
    // the program takes nothing from the environment.
    SetExpandEnvVars(false);
}

// The store has no file of its own to write at its end: the settings go out here.
SettingsStore::~SettingsStore()
{
    Flush();
}

bool SettingsStore::Flush(bool)
{
    std::string text;
    if (!m_writable || !StoreText(*this, &text))
        return !m_writable;
    std::string stored;
    if (ReadSmallFile(m_path, text.size(), &stored) && stored == text)
        return true;
    if (AtomicFile::Replace(m_path, text))
        return true;
    // Saving cleared the toolkit's dirty flag, but what is unwritten stays
    // unwritten: the next flush compares with the file again and retries. The
    // failure is told as the toolkit's own writer tells it, in a box the user sees.
    wxLogError(_("Failed to update user configuration file."));
    return false;
}
