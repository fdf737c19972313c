#pragma once

#include <wx/string.h>

#include <map>
#include <string>

/// What the toolkit's configuration store makes of a settings file.
struct StoreReading
{
    int assertions = 0;
    /// Messages that would reach the user as a box: warnings, errors, messages.
    int complaints = 0;
    /// Every key at the root, in lower case as the store compares them, with
    /// the value the store reads for it; a key without a name cannot be asked for.
    std::map<wxString, wxString> rootKeys;
    /// What the store writes of the file, as it would at the program's exit.
    std::string written;
};

/// Writes text to a file in folder and reads it the way the program's store
/// reads ~/.Pixwell.
StoreReading ReadWithTheStore(const std::string& text, const wxString& folder);
