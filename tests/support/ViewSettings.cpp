/*
 * Reads the canvas's current settings, changes four fields and hands the whole set back, so the
 * rest survive.
 */
#include "support/ViewSettings.h"

#include "canvas/ImageCanvas.h"

void SetViewSettings(ImageCanvas& canvas, int pixelSize, bool grid, const wxSize& view)
{
    CanvasSettings settings;
    canvas.GetSettings(&settings);
    settings.pixelSize = pixelSize;
    settings.showGrid = grid;
    settings.viewWidth = view.x;
    settings.viewHeight = view.y;
    canvas.SetSettings(settings, false);
}
