/*
 * Decodes a picture by running ImageMagick's convert as a child process and parsing its text
 * listing into a map from {x, y} to colour.
 */
#include "Independent.h"

#include "support/ShellQuoted.h"

#include <gtest/gtest.h>

#include <cstdio>

std::map<std::pair<int, int>, Rgba> ReadWithImageMagick(const wxString& path, bool* readable)
{
    std::map<std::pair<int, int>, Rgba> pixels;
    // The Debian package's own binary, whatever else is first on the search path.
    const std::string command = "/usr/bin/convert " + ShellQuoted(path) + " -depth 8 -alpha on txt:- 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return pixels;
    char line[256];
    while (fgets(line, sizeof line, output))
    {
        int x, y, r, g, b, a;
        // Lines that do not give all six numbers, such as the listing's heading, are skipped;
        // "3,4: (255,0,0,255)" fills pixels[{3, 4}].
        if (sscanf(line, "%d,%d: (%d,%d,%d,%d)", &x, &y, &r, &g, &b, &a) == 6)
            pixels[{x, y}] = Rgba{r, g, b, a};
    }
    const bool read = pclose(output) == 0;
    if (readable)
        *readable = read;
    else if (!read)
        ADD_FAILURE() << "ImageMagick could not read " << path;
    return pixels;
}
