#pragma once

#include <wx/string.h>

#include <string>

/// The text as one word of a POSIX shell command, whatever it holds.
std::string ShellQuoted(const wxString& text);
