#pragma once

#include <cstddef>
#include <string>

// The toolkit's configuration store asserts or shows a message box on a line
// it cannot make sense of, and loses what it cannot write back (a NUL byte cuts
// a line and its end). The settings file is mended before the store reads it,
// and the store itself judges every text, so nothing here guesses at its parser.

/// What a repair asked of the store: how many texts it read, and their bytes
/// in all. It grows with the size of the settings file, never faster.
struct SettingsRepairWork
{
    std::size_t readings = 0;
    std::size_t bytes = 0;
};

/// The settings text the store reads without a word and writes back as it read it.
/// - A text that already is comes back byte for byte.
/// - A line that is not, on its own, is said again as the store writes its
///   key and value, or its group header; failing that, it goes.
/// - A group given a second header is one group: the later header goes, and
///   its lines join the group's first ones.
/// - Of a key given twice in one group, the line that gives the value the store
///   reads stays, and the others go.
/// - Every other line stays byte for byte, also groups and keys the program does not use.
std::string SaneSettingsText(const std::string& text, SettingsRepairWork* work = nullptr);

/// A settings file larger than this is damaged: the program writes a few hundred bytes.
constexpr std::size_t MAX_SETTINGS_BYTES = 1u << 20;

/// Replaces the settings file at path with its sane text when that differs,
/// atomically and through a symbolic link; a file the user may not write to is
/// left as it is. A file over MAX_SETTINGS_BYTES is first renamed aside (with
/// ".damaged" added), and only its short lines before any group are repaired,
/// one for each key (the one whose value the store reads), when those are no
/// more than MAX_SETTINGS_BYTES.
void RepairSettingsFile(const std::string& path);
