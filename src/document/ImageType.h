#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

/// The file-type filter of the Open and Save As dialogs.
extern const char* const IMAGE_FILE_FILTER;

/// The extension, with its dot, of the file type the dialogs' filter offers at
/// that index; "" for an index it does not have.
wxString ExtensionOfFilter(int index);

/// BMP or PNG by the file name's extension (any letter case); everything else is XPM.
wxBitmapType ImageTypeFromExtension(const wxString& path);
