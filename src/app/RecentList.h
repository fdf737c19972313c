#pragma once

#include "app/CommandIds.h"

#include <wx/string.h>

/// Puts path at the head of the recent list: an equal entry (letter case
/// counts) moves up, otherwise the list grows by one and drops its oldest
/// entry past MAX_RECENT_FILES.
void MoveToFront(wxString (&files)[MAX_RECENT_FILES], int& count, const wxString& path);
