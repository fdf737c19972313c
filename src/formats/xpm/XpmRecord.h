#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// An XPM's text as it was opened or last saved, so that a save changes only
/// the lines the user changed. Empty for an image that came from no XPM.
struct XpmRecord
{
    std::string text;
    /// The file's name without folder or extension: a save under another renames the array.
    std::string fileName;
    /// The prints of the rows the text reads as (XpmRowPrints): a save passes
    /// over the rows whose prints the image still has.
    std::vector<std::uint64_t> rowPrints;
};
