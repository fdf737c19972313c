#pragma once

#include <string>

/// The settings file as its parser can take it. The program keeps plain keys
/// at the root only, so everything from the first group header on is dropped,
/// and so is every line the parser would assert on, complain about in a
/// message box, or carry on as junk: no "=", a key that is not a plain name,
/// an unbalanced quote or a trailing backslash in the value, bytes that are
/// not UTF-8 text, a line too long to be a setting of ours. Of a key given
/// twice the last stays, as the parser would have kept it. Everything else is
/// kept as it is.
std::string SaneSettingsText(const std::string& text);

/// Rewrites the settings file at path with SaneSettingsText when that differs,
/// replacing it only once the sane text is completely written.
void RepairSettingsFile(const std::string& path);
