#pragma once

#include <wx/string.h>

/// Where the help archive's first page is, for a program started as programPath.
/// The archive lies beside the program; a program started through a bare name
/// found on the search path looks beside its real file, and an installed
/// program also looks in its share directory.
wxString HelpLocation(const wxString& programPath);
