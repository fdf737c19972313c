#pragma once

#include <wx/fileconf.h>

#include <string>

/// The configuration store of Pixwell: the toolkit's file store under the
/// program's names, which writes its file the way images are saved: a new file
/// beside the old one, flushed to disk and renamed over it, so the name never
/// stands empty or half written. Through a symbolic link, as dotfile managers
/// keep such files, the file it points to is written and the link stays.
class SettingsStore : public wxFileConfig
{
public:
    SettingsStore();
    ~SettingsStore() override;

    /// Writes the settings when they differ from what the file holds; a
    /// failed write is logged as an error and leaves the old file.
    bool Flush(bool currentOnly = false) override;

private:
    std::string m_path;
};
