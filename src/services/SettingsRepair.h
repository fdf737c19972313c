#pragma once

#include <cstddef>
#include <string>

// The toolkit's configuration store asserts or shows a message box on a line
// it cannot make sense of, and a damaged file could hold the start for long.
// The program reads the settings file itself and gives the store only text
// it reads without a word: the file as it is when every line of it is sound,
// else the program's own settings from it, and the file is set aside.

/// A settings file larger than this is damaged: the program writes a few hundred bytes.
constexpr std::size_t MAX_SETTINGS_BYTES = 1u << 20;

/// Of a damaged file, no more than this is read for the settings it holds.
constexpr std::size_t MAX_SETTINGS_READ = 16u << 20;

/// What the start takes from the settings file.
struct SettingsFile
{
    /// The text the store is given.
    std::string text;
    /// Whether the settings may be written to the file at exit: not when it
    /// is a folder, a FIFO or a device, or a file that could not be read or set aside.
    bool writable = true;
};

/// The settings text the store reads without a word.
/// - A text of sound lines comes back byte for byte: blank lines, comments,
///   group headers and keys with values the store reads as written, each key
///   once in its group, also groups and keys the program does not use.
/// - Any other text gives only the last sound line of each of the program's
///   own keys at the root ("psz", "showgrid", "RecentCount", "RecentFile_N"),
///   in the order the text gives them.
std::string SaneSettingsText(const std::string& text);

/// Reads the settings file at path, through symbolic links, for the store.
/// Only a regular file is read. A damaged one (not sane as it is, or larger
/// than MAX_SETTINGS_BYTES) is renamed aside with ".damaged" added and its
/// sane text written in its place.
SettingsFile ReadSettingsFile(const std::string& path);
