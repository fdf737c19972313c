/*
 * Draws a 9 by 7 gradient, then overwrites chosen pixels with special colours.
 */
#include "support/TestPictures.h"

wxImage EveryKindOfPixel()
{
    wxImage image(9, 7);
    // Red reaches 224 and green 216 at most; blue wraps, so (8, 5) gives 280 & 255 = 24.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            image.SetRGB(x, y, x * 28, y * 36, (x * y * 7) & 255);
    image.SetRGB(0, 0, 0, 0, 0);
    image.SetRGB(1, 0, 255, 255, 255);
    image.SetRGB(2, 0, 255, 0, 255);
    image.SetRGB(3, 0, 255, 0, 254);
    image.SetRGB(4, 0, 254, 0, 255);
    image.SetRGB(8, 6, 255, 0, 255);
    image.SetRGB(5, 3, 0, 0, 1);
    return image;
}

wxColour PixelOf(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}
