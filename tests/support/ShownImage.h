#pragma once

#include <wx/image.h>

class ImageCanvas;

/// Has the canvas show the image as a user would: saved to a BMP, which
/// keeps every pixel of an image without alpha, and opened. An empty image
/// leaves the canvas without one, as a new image of no size does.
void ShowImage(ImageCanvas& canvas, const wxImage& image);
