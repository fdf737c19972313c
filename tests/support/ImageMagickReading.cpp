/*
 * Runs ImageMagick's convert through a shell pipe and parses its text listing into a map from
 * column and row to samples.
 */
#include "support/ImageMagickReading.h"

#include "support/ShellQuoted.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

std::map<std::pair<int, int>, Rgba> ReadWithImageMagick(const wxString& path, bool* readable, int depth)
{
    std::map<std::pair<int, int>, Rgba> pixels;
    // The Debian package's own binary, whatever else is first on the search path.
    const std::string command =
        "/usr/bin/convert " + ShellQuoted(path) + " -depth " + std::to_string(depth) + " -alpha on txt:- 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return pixels;
    char line[256];
    while (fgets(line, sizeof line, output))
    {
        int x, y, r, g, b, a;
        // Lines that do not give all six numbers, such as the listing's header, are skipped.
        if (sscanf(line, "%d,%d: (%d,%d,%d,%d)", &x, &y, &r, &g, &b, &a) == 6)
            pixels[{x, y}] = Rgba{r, g, b, a};
    }
    // The exit status is known once the output has been drained, and anything but 0 counts as
    // unreadable.
    const bool read = pclose(output) == 0;
    if (readable)
        *readable = read;
    else if (!read)
        ADD_FAILURE() << "ImageMagick could not read " << path;
    return pixels;
}
