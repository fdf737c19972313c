#pragma once

#include "formats/png/PngRecord.h"
#include "support/FileBytes.h"

#include <wx/image.h>

#include <vector>

/// The samples of every row of a PNG, as libpng, the format's reference,
/// decodes them: as stored, untransformed, an interlaced file's passes put
/// together. Empty, and a test failure, for a file libpng refuses.
std::vector<Bytes> StoredRows(const Bytes& png);

/// The file the PNG writer makes of the image and record, the test failing when it fails.
Bytes SavedPng(const wxImage& image, const PngRecord& record);
