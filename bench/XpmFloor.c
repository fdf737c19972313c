/* The least work that opening an XPM takes, the floor that the compare
 * script times the program against: the file read into one buffer, the
 * colour lines of "c #RRGGBB" or "c None" read into a table with a place for
 * every code (each character a digit, as many digits as characters a pixel),
 * and each pixel's code looked up there and its colour written into an image
 * buffer. No check beyond what the reading needs; with a second argument the
 * pixels go to standard output (which also keeps the compiler from dropping
 * the work):  xpm-floor IN [-] */
#include "HugePages.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char* NextString(const char* at)
{
    at = strchr(at, '"');
    return at ? at + 1 : NULL;
}

int main(int argc, char** argv)
{
    FILE* file = argc >= 2 ? fopen(argv[1], "rb") : NULL;
    if (!file || fseek(file, 0, SEEK_END) != 0)
        return 1;
    const long size = ftell(file);
    char* text = HugePagesMalloc((size_t)size + 1);
    if (!text || fseek(file, 0, SEEK_SET) != 0 || fread(text, 1, (size_t)size, file) != (size_t)size)
        return 1;
    text[size] = 0;
    size_t width, height, colours, perPixel;
    const char* at = NextString(text);
    if (!at || sscanf(at, "%zu %zu %zu %zu", &width, &height, &colours, &perPixel) != 4)
        return 1;
    at = strchr(at, '"') + 1;
    const char** lines = malloc(colours * sizeof *lines);
    unsigned digit[256] = {0};
    size_t radix = 1, slots = 1;
    for (size_t i = 0; i < colours; ++i)
    {
        if (!(at = lines[i] = NextString(at)))
            return 1;
        for (size_t c = 0; c < perPixel; ++c)
            digit[(unsigned char)at[c]] = 1;
        at = strchr(at + perPixel, '"') + 1;
    }
    for (int c = 0; c < 256; ++c)
        digit[c] = digit[c] ? (unsigned)radix++ : 0;
    for (size_t c = 0; c < perPixel; ++c)
        slots *= radix;
    unsigned char(*table)[3] = calloc(slots, 3);
    if (!table)
        return 1;
    for (size_t i = 0; i < colours; ++i)
    {
        size_t slot = 0;
        for (size_t c = 0; c < perPixel; ++c)
            slot = slot * radix + digit[(unsigned char)lines[i][c]];
        const char* value = strstr(lines[i] + perPixel, "c ") + 2;
        const unsigned rgb = *value == '#' ? (unsigned)strtoul(value + 1, NULL, 16) : 0xFF00FF;
        table[slot][0] = (unsigned char)(rgb >> 16);
        table[slot][1] = (unsigned char)(rgb >> 8);
        table[slot][2] = (unsigned char)rgb;
    }
    at = strchr(lines[colours - 1] + perPixel, '"') + 1;
    unsigned char* pixels = HugePagesMalloc(width * height * 3);
    unsigned char* out = pixels;
    for (size_t y = 0; y < height; ++y)
    {
        if (!(at = NextString(at)))
            return 1;
        for (size_t x = 0; x < width; ++x, at += perPixel, out += 3)
        {
            size_t slot = 0;
            for (size_t c = 0; c < perPixel; ++c)
                slot = slot * radix + digit[(unsigned char)at[c]];
            memcpy(out, table[slot], 3);
        }
        at = strchr(at, '"') + 1;
    }
    if (argc > 2)
        fwrite(pixels, 3, width * height, stdout);
    fclose(file);
    free(pixels);
    free(table);
    free(lines);
    free(text);
    return 0;
}
