#pragma once

#include "formats/xpm/XpmRecord.h"

#include <wx/image.h>

#include <cstdint>
#include <string>
#include <vector>

/// The text of the XPM that the image was opened from or last saved as, with
/// only what the image's pixels as an XPM holds them (XpmPixels) changed:
/// - a row that holds a changed pixel gets new characters between its quotes,
///   where each unchanged pixel keeps its code and each changed one takes the
///   first line that reads as its colour (None for the transparent colour)
///   and whose code no other line defines;
/// - a colour the table lacks gets a line "c #RRGGBB" or "c None" after the
///   last colour line, laid out as that line is, and the count of colours in
///   the values line grows;
/// - when the codes of the file's length are all taken, every code gets
///   longer by the characters needed;
/// - a new size changes the width and height and the rows; rows are added
///   after the last one, laid out as it is, or removed from the end; a
///   hotspot outside the new size goes.
/// arrayName, when not empty, renames the C array (made a C name). The new
/// text goes into updated, which stays empty when the text needs no change.
/// The text is read again here, so that no offset into it comes from
/// elsewhere; false when it is no XPM the reader takes. A row whose print
/// the source gives and the image still has is taken as unchanged.
bool UpdateXpm(const wxImage& image, const XpmRecord& source, const std::string& arrayName, std::string& updated);

/// A print of each row of the image as an XPM holds it (XpmPixels): rows of
/// one width that differ in one such pixel always have different prints, rows
/// that differ in more all but always (once in 2^64).
std::vector<std::uint64_t> XpmRowPrints(const wxImage& image);
