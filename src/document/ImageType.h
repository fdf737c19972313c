#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

/// The file-type filter of the Open and Save As dialogs.
extern const char* const IMAGE_FILE_FILTER;

/// BMP or PNG by the file name's extension (any letter case); everything else is XPM.
wxBitmapType ImageTypeFromExtension(const wxString& path);
