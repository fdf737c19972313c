/*
 * Checks the program's built-in XPM pictures against a table of sizes and colour counts, both in
 * the raw XPM text and in the wxImage made from it.
 */
#include "Session.h"

#include "resources/helpback.xpm"
#include "resources/helpclose.xpm"
#include "resources/helpcontents.xpm"
#include "resources/helpforward.xpm"
#include "resources/new.xpm"
#include "resources/open.xpm"
#include "resources/pixwell.xpm"
#include "resources/save.xpm"
#include "resources/saveas.xpm"

#include <wx/image.h>

#include <set>

namespace {

struct Picture
{
    const char* name;
    const char* const* data;
    int width;
    int height;
    int colours;
};

} // namespace

TEST(PicturesTest, EachPictureHasItsSizeAndColourCount)
{
    const Picture pictures[] = {
        {"new", new_xpm, 24, 24, 89},          {"open", open_xpm, 24, 24, 5},
        {"save", save_xpm, 24, 24, 64},        {"save as", saveas_xpm, 24, 24, 66},
        {"help contents", helpcontents_xpm, 24, 24, 20}, {"window icon", pixwell_xpm, 32, 32, 16},
        {"close help", helpclose_xpm, 24, 24, 2},        {"go back", helpback_xpm, 24, 25, 42},
        {"go forward", helpforward_xpm, 24, 24, 49},
    };
    for (const Picture& p : pictures)
    {
        SCOPED_TRACE(p.name);
        int width = 0, height = 0, colours = 0, perPixel = 0;
        // The first XPM string holds width, height, colours and characters per pixel. The check is
        // fatal because the indexes below are computed from the colour count.
        ASSERT_EQ(sscanf(p.data[0], "%d %d %d %d", &width, &height, &colours, &perPixel), 4);
        EXPECT_EQ(perPixel, 1);
        EXPECT_EQ(colours, p.colours);
        EXPECT_STREQ(p.data[1], "  c None") << "space is the transparent colour";

        const wxImage image(p.data);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), wxSize(p.width, p.height));
        std::set<char> used;
        for (int row = 0; row < p.height; ++row)
        {
            // Pixel rows come after the header and one string per colour. With 5 colours and 24
            // rows they are strings 6 to 29.
            ASSERT_EQ(strlen(p.data[1 + colours + row]), static_cast<size_t>(p.width));
            used.insert(p.data[1 + colours + row], p.data[1 + colours + row] + p.width);
        }
        // With one character per pixel, each distinct character is one colour, so a colour that is
        // defined but not used makes the set too small.
        EXPECT_EQ(used.size(), static_cast<size_t>(p.colours)) << "every colour is used";
        EXPECT_TRUE(used.count(' ')) << "pictures have transparent corners";
    }
    // This picture has two colours: string 1 is the transparent one and string 2 the visible one.
    EXPECT_NE(std::string(helpclose_xpm[2]).find("#6D0000"), std::string::npos);
}
