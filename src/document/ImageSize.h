#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

/// Reads a size typed as "32x16" (also "32 16", "32,16", "32:16", "32;16").
/// Returns (-1, -1) unless both numbers lie in 2..499.
wxSize ParseImageSize(const wxString& text);

/// The leading number of a token, as atoi reads it; a number too large for an
/// int comes out as INT_MAX or INT_MIN, which no size range accepts.
int LeadingNumber(const wxString& token);
