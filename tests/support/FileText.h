#pragma once

#include <wx/string.h>

#include <string>

/// A file's bytes, as they are.
std::string ReadFileText(const wxString& path);

/// Makes the file hold exactly the text; false when it could not.
bool WriteFileText(const wxString& path, const std::string& text);
