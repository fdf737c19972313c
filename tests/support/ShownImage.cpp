/*
 * Shows an image by way of a temporary BMP file, or a blank canvas for an invalid image.
 */
#include "support/ShownImage.h"

#include "canvas/ImageCanvas.h"
#include "formats/ImageFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

void ShowImage(ImageCanvas& canvas, const wxImage& image)
{
    if (!image.IsOk())
    {
        canvas.NewBlankImage(0, 0);
        return;
    }
    TempDir dir;
    const wxString path = dir.Path("shown.bmp");
    // A failed ASSERT returns from this function only; the calling test goes on.
    ASSERT_FALSE(image.HasAlpha()) << "a BMP keeps no partial alpha";
    ASSERT_TRUE(ImageFile::Write(image, path, wxBITMAP_TYPE_BMP));
    ASSERT_TRUE(canvas.LoadImageFile(path, wxBITMAP_TYPE_BMP));
}
