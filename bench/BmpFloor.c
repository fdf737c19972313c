/* The least work that opening a 24-bit BMP takes, the floor that the compare
 * script times the program against: the rows read straight into one buffer
 * of the image's size, then turned top row first and from blue, green, red to
 * red, green, blue in place. No check beyond what the reading needs; with
 * a second argument the pixels go to standard output (which also keeps the
 * compiler from dropping the work):  bmp-floor IN [-] */
#include "HugePages.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static unsigned Field(const unsigned char* at, int bytes)
{
    unsigned value = 0;
    while (bytes-- > 0)
        value = value << 8 | at[bytes];
    return value;
}

int main(int argc, char** argv)
{
    unsigned char header[54];
    FILE* file = argc >= 2 ? fopen(argv[1], "rb") : NULL;
    if (!file || fread(header, 1, sizeof header, file) != sizeof header || Field(header + 28, 2) != 24)
        return 1;
    const size_t width = Field(header + 18, 4), height = Field(header + 22, 4);
    const size_t row = width * 3, padding = (4 - row % 4) % 4;
    unsigned char* pixels = HugePagesMalloc(row * height);
    unsigned char* swap = malloc(row);
    if (!pixels || !swap || fseek(file, (long)Field(header + 10, 4), SEEK_SET) != 0)
        return 1;
    for (size_t y = 0; y < height; y += padding ? 1 : height)
    {
        const size_t rows = padding ? 1 : height;
        if (fread(pixels + y * row, row, rows, file) != rows || (padding && fseek(file, (long)padding, SEEK_CUR) != 0))
            return 1;
    }
    for (size_t y = 0; y < height / 2; ++y)
    {
        memcpy(swap, pixels + y * row, row);
        memcpy(pixels + y * row, pixels + (height - 1 - y) * row, row);
        memcpy(pixels + (height - 1 - y) * row, swap, row);
    }
    for (unsigned char* p = pixels; p < pixels + row * height; p += 3)
    {
        const unsigned char blue = p[0];
        p[0] = p[2];
        p[2] = blue;
    }
    if (argc > 2)
        fwrite(pixels, row, height, stdout);
    fclose(file);
    free(swap);
    free(pixels);
    return 0;
}
