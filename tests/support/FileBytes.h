#pragma once

#include <wx/string.h>

#include <vector>

using Bytes = std::vector<unsigned char>;

/// Every byte of the file; empty when it cannot be read.
Bytes ReadFile(const wxString& path);

/// Makes the file hold exactly these bytes.
void WriteFile(const wxString& path, const Bytes& bytes);
