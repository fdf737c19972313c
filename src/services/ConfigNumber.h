#pragma once

#include <wx/string.h>

class wxConfigBase;

/// Reads a number kept in the configuration store. The value is read as text
/// and parsed here, since the store's own numeric reader logs an error, and its
/// boolean reader asserts, on a value a user edited by hand. False when the key
/// is missing or holds no number.
bool ReadConfigNumber(const wxConfigBase& config, const wxString& key, long* value);
