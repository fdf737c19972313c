#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

/// The file a drop opens: the first of those dropped, as the command line
/// opens only its first; empty when the drop holds none.
wxString DroppedFileToOpen(const wxArrayString& names);
