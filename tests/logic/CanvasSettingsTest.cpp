#include "canvas/CanvasSettings.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/sstream.h>

// Whatever a user wrote into the settings file by hand, the view gets a cell
// size it can divide by and a grid that is on or off.
TEST(CanvasSettingsTest, StoredValuesAreParsedAndKeptInRange)
{
    const struct
    {
        const char* stored;
        int pixelSize;
        bool showGrid;
    } cases[] = {
        {"", 10, true},
        {"psz=0\n", 1, true},
        {"psz=-7\n", 1, true},
        {"psz=1000\n", 20, true},
        {"psz= 12 \n", 12, true},
        {"psz=abc\nshowgrid=maybe\n", 10, true},
        {"psz=\nshowgrid=2\n", 10, true},
        {"psz=99999999999999999999\n", 10, true},
        {"psz=7\nshowgrid=0\n", 7, false},
        {"showgrid=yes\n", 10, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        wxStringInputStream text(c.stored);
        wxFileConfig config(text);
        CanvasSettings settings;
        settings.LoadFromConfig(&config);
        EXPECT_EQ(settings.pixelSize, c.pixelSize);
        EXPECT_EQ(settings.showGrid, c.showGrid);
    }
}
