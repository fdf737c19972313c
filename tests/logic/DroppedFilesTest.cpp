/*
 * Checks that DroppedFileToOpen picks the first dropped name whatever its kind, and gives an empty
 * string when nothing was dropped.
 */
#include "app/DroppedFiles.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DroppedFilesTest, TheFirstDroppedFileIsTheOneOpened)
{
    const struct
    {
        // Order alone decides: b.xpm wins over a.png, and a text file or a folder is not skipped
        // in favour of a picture.
        std::vector<const char*> dropped;
        const char* opened;
    } cases[] = {
        {{}, ""},
        {{"/pictures/a.png"}, "/pictures/a.png"},
        {{"/pictures/b.xpm", "/pictures/a.png", "/c.bmp"}, "/pictures/b.xpm"},
        {{"/pictures"}, "/pictures"},
        {{"/notes/read me.txt", "/pictures/a.png"}, "/notes/read me.txt"},
        {{"/Bilder/Ärger & Co.PNG"}, "/Bilder/Ärger & Co.PNG"},
    };
    for (const auto& c : cases)
    {
        wxArrayString dropped;
        for (const char* name : c.dropped)
            dropped.Add(wxString::FromUTF8(name));
        EXPECT_EQ(DroppedFileToOpen(dropped), wxString::FromUTF8(c.opened))
            << dropped.size() << " dropped, first " << (c.dropped.empty() ? "none" : c.dropped[0]);
    }
}
