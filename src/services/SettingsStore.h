#pragma once

#include <wx/fileconf.h>

#include <string>

struct SettingsFile;

/// The configuration store of Pixwell: the toolkit's file store under the
/// program's names. It reads only what the program's own reading of the file
/// gives it (a damaged file is set aside first), and writes its file the way
/// images are saved: a new file beside the old one, flushed to disk and
/// renamed over it, so the name never stands empty or half written. Through a
/// symbolic link, as dotfile managers keep such files, the file it points to
/// is written and the link stays.
class SettingsStore : public wxFileConfig
{
public:
    SettingsStore();
    ~SettingsStore() override;

    /// Writes the settings when they differ from what the file holds; a
    /// failed write is logged as an error and leaves the old file. Settings
    /// read from no file they may be written to (a folder, a FIFO, a device)
    /// are not written.
    bool Flush(bool currentOnly = false) override;

private:
    SettingsStore(const std::string& path, const SettingsFile& file);

    std::string m_path;
    bool m_writable;
};
