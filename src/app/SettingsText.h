#pragma once

#include <string>

/// The settings file as the store can read it without asserting or showing a
/// message box: the text itself when the store reads it cleanly. Otherwise a
/// line the store complains about is said again as the store writes the key
/// and value it read from it, or is dropped; of a key given twice, the line
/// goes whose going leaves the key reading as before. Every other line is kept
/// byte for byte, also groups and keys the program does not use. The store
/// itself is the judge, so nothing here guesses at its parser.
std::string SaneSettingsText(const std::string& text);

/// Replaces the settings file at path with SaneSettingsText when that differs,
/// atomically and through a symbolic link; a file the user may not write to is
/// left as it is.
void RepairSettingsFile(const std::string& path);
