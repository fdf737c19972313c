#pragma once

#include <wx/string.h>

/// Takes the locale and the language from the session (LANG, LC_ALL,
/// LANGUAGE...) and loads the toolkit's catalogue and the program's own one
/// "pixwell", looked for beside the program (a build tree's locale/) and in the
/// share/locale of the prefix it is installed under. Called before any window exists.
void UseSessionLanguage(const wxString& programPath);
