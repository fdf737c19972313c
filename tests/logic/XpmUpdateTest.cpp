// Saving an XPM that was opened: only the lines the user changed change, and
// libXpm, the format's reference reader, reads what Pixwell shows.
#include "image/EditedImage.h"
#include "formats/xpm/XpmReader.h"
#include "formats/xpm/XpmRowLookup.h"
#include "formats/xpm/XpmUpdate.h"
#include "support/FileText.h"
#include "support/LibXpm.h"
#include "support/LineDiff.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

const wxColour RED(255, 0, 0);
const wxColour GREEN(0, 255, 0);
const wxColour BLUE(0, 0, 255);
const wxColour BLACK(0, 0, 0);
const wxColour WHITE(255, 255, 255);
const wxColour TRANSPARENT_COLOUR(255, 0, 255);

// Puts lineBreak after every line, the last one included, so the text ends in a break.
std::string Joined(std::initializer_list<const char*> lines, const char* lineBreak = "\n")
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + lineBreak;
    return text;
}

/// An XPM of one shape that files come in, a cell to paint in it, and the
/// lines that painting it changes.
struct Shape
{
    const char* name;
    std::string text;
    int x, y;
    wxColour colour;
    // Whole lines without their \n. In a CRLF file the \r stays at the end of the line, so the
    // expected lines must carry it too.
    std::vector<std::string> removed;
    std::vector<std::string> added;
};

// Codes a and b are both red. Painting (1, 1) red must take a, the first of them, while painting
// (1, 0) red, which already is red through b, must leave b in place. SHAPES copies this string, so
// it has to be defined above it.
const std::string TWO_CODES_OF_RED =
    Joined({"/* XPM */", "static char *red[] = {", "\"2 2 3 1\",", "\"a c red\",", "\"b c #FF0000\",", "\"c c blue\",",
            "\"ab\",", "\"cc\"", "};"});

// A colour the file already has reuses its code, so just the row changes: in the first shape cell
// (1, 1) turns \"baba\" into \"bbba\". A new colour changes three places, as in the CRLF shape:
// the count goes from 2 to 3, a line for the free code . appears with the tabs of the line before
// it, and the row \"aba\" becomes \".ba\".
const Shape SHAPES[] = {
    {"comments before and inside",
     Joined({"/* XPM */", "/* drawn by hand */", "static char *comments[] = {", "/* width height ncolors chars_per_pixel */",
             "\"4 3 2 1\",", "/* colors */", "\"a c #FF0000\",", "\"b c #00FF00\",", "/* pixels */", "\"abab\",",
             "\"baba\", /* the middle row */", "\"aabb\"", "};", "/* the end */"}),
     1, 1, GREEN, {"\"baba\", /* the middle row */"}, {"\"bbba\", /* the middle row */"}},
    {"tabs and CRLF",
     Joined({"/* XPM */", "static char * tabs_xpm[] = {", "\"3 2 2 1\",", "\t\"a\tc\t#000000\",", "\t\"b\tc\tNone\",", "\"aba\",",
             "\"bab\"};"},
            "\r\n"),
     0, 0, wxColour(0x12, 0x34, 0x56), {"\"3 2 2 1\",\r", "\"aba\",\r"},
     {"\"3 2 3 1\",\r", "\t\".\tc\t#123456\",\r", "\".ba\",\r"}},
    {"m, g and s keys and colour names",
     Joined({"/* XPM */", "static char *keys[] = {", "\"2 2 3 1\",", "\"a s background m white g4 grey c navy\",",
             "\"b c red g gray50 m black\",", "\"c s mask m none c None\",", "\"ab\",", "\"ca\"", "};"}),
     0, 0, RED, {"\"ab\","}, {"\"bb\","}},
    {"an unused colour",
     Joined({"/* XPM */", "static char *unused[] = {", "\"2 1 3 1\",", "\"a c #000000\",", "\"b c #FFFFFF\",",
             "\"c c #0000FF\",", "\"ab\"", "};"}),
     1, 0, BLUE, {"\"ab\""}, {"\"ac\""}},
    {"two characters per pixel",
     Joined({"/* XPM */", "static char *two[] = {", "\"2 2 2 2\",", "\"aa c #000000\",", "\"bb c #FFFFFF\",", "\"aabb\",",
             "\"bbaa\"", "};"}),
     0, 1, GREEN, {"\"2 2 2 2\",", "\"bbaa\""}, {"\"2 2 3 2\",", "\".. c #00FF00\",", "\"..aa\""}},
    {"two codes of one colour", TWO_CODES_OF_RED, 1, 1, RED, {"\"cc\""}, {"\"ca\""}},
    {"a cell painted the colour it had", TWO_CODES_OF_RED, 1, 0, RED, {}, {}},
    {"a hotspot with an extension",
     Joined({"/* XPM */", "static char *cursor[] = {", "\"2 1 2 1 1 0 XPMEXT\",", "\"a c #000000\",", "\"b c None\",",
             "\"ab\",", "\"XPMEXT author Ann\",", "\"XPMENDEXT\"", "};"}),
     1, 0, BLACK, {"\"ab\","}, {"\"aa\","}},
    {"rows split across lines",
     Joined({"/* XPM */", "static char *split[] = {", "\"3 3 2 1\",", "\"a c #000000\", \"b c #FFFFFF\",",
             "\"aba\", \"bab\"", ", \"aaa\"", "};"}),
     1, 1, WHITE, {"\"aba\", \"bab\""}, {"\"aba\", \"bbb\""}},
};

class XpmUpdateTest : public ::testing::Test
{
protected:
    /// Opens the text as the file name.xpm.
    void Open(EditedImage& edited, const std::string& text, const char* name = "shape")
    {
        path = dir.Path(wxString(name) + ".xpm");
        // ASSERT macros need a function that returns void, so the image comes back through edited.
        // A failure here ends Open, not the test that called it.
        ASSERT_TRUE(WriteFileText(path, text));
        ASSERT_TRUE(edited.Load(path, wxBITMAP_TYPE_XPM));
    }

    TempDir dir;
    // Set by Open to the file it wrote; a test that saves back to it must call Open first.
    wxString path;
};

/// The image of the text, as the reader reads it.
wxImage Read(const std::string& text)
{
    wxImage image;
    // EXPECT and not ASSERT, since the function returns a value; after a failure the test goes on
    // with whatever image the reader left.
    EXPECT_TRUE(ReadXpm(text, image)) << text;
    return image;
}

/// The text a save of the image makes of it.
std::string Updated(const wxImage& image, const std::string& text)
{
    XpmRecord source;
    source.text = text;
    std::string updated;
    EXPECT_TRUE(UpdateXpm(image, source, "", updated));
    // An empty result is taken to mean that nothing had to change, so the caller gets the source
    // text back.
    return updated.empty() ? text : updated;
}

} // namespace

TEST_F(XpmUpdateTest, EachShapeSavesUnchangedAsItWasAndEditedInItsLines)
{
    for (const Shape& shape : SHAPES)
    {
        SCOPED_TRACE(shape.name);
        EditedImage edited;
        Open(edited, shape.text);
        // Saved before anything is painted, so the file must come back byte for byte, comments,
        // line breaks and spacing included.
        ASSERT_TRUE(edited.Save(path, wxBITMAP_TYPE_XPM));
        EXPECT_EQ(ReadFileText(path), shape.text) << "an unchanged save";
        ExpectLibXpmReads(path, edited.GetImage());

        // PaintCell must report success even for the shape whose cell is painted the colour it
        // had.
        ASSERT_TRUE(edited.PaintCell(shape.x, shape.y, shape.colour));
        ASSERT_TRUE(edited.Save(path, wxBITMAP_TYPE_XPM));
        // The comparison is with the text first opened. The unchanged save above left that text in
        // the file, so the differences come from the painted cell alone.
        const LineDiff diff = DiffLines(shape.text, ReadFileText(path));
        EXPECT_EQ(diff.removed, shape.removed);
        EXPECT_EQ(diff.added, shape.added);
        ExpectLibXpmReads(path, edited.GetImage());
    }
}

// A cursor's hotspot, the extensions and the symbolic names of the colours come
// back from a save, unused colours with theirs; a hotspot the image no longer
// holds goes.
TEST_F(XpmUpdateTest, HotspotExtensionsAndSymbolicNamesSurviveASave)
{
    // The hotspot is (2, 0), the last column of a row three wide. The string \"line two\" has no
    // XPMEXT of its own: it is data of the extension before it and has to stay in its place.
    const std::string text =
        Joined({"static char *x[] = {", "\"3 1 3 1 2 0 XPMEXT\",", "\"a s background c #102030\",", "\"b s mask c None\",",
                "\"c c red\",", "\"abc\",", "\"XPMEXT author Ann\",", "\"line two\",", "\"XPMEXT licence free\",",
                "\"XPMENDEXT\"", "};"});
    wxImage image = Read(text);
    EXPECT_EQ(Updated(image, text), text);

    // The smaller image keeps the pixels of a and b and loses that of c. Painting pixel 0 then
    // leaves a without a pixel as well, so two of the old colours are unused at the save.
    image.Resize(wxSize(2, 1), wxPoint());
    image.SetRGB(0, 0, 1, 1, 1);
    const std::string written = Updated(image, text);
    // Width 2, height 1, three old colours plus one new, one character a pixel. Columns now end at
    // 1, so the hotspot's x of 2 falls outside and both its numbers go, while XPMEXT stays.
    EXPECT_NE(written.find("\"2 1 4 1 XPMEXT\""), std::string::npos) << "the hotspot lay outside the smaller image";
    EXPECT_NE(written.find("\"a s background c #102030\",\n\"b s mask c None\",\n\"c c red\",\n\". c #010101\",\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("\".b\",\n\"XPMEXT author Ann\",\n\"line two\",\n\"XPMEXT licence free\",\n\"XPMENDEXT\"\n};"),
              std::string::npos)
        << written;
    wxImage again;
    ASSERT_TRUE(ReadXpm(written, again));
    EXPECT_EQ(again.GetSize(), wxSize(2, 1));
    EXPECT_EQ(0, memcmp(again.GetData(), image.GetData(), 2 * 3));
}

// New colours go after the last colour line, laid out as it is: on lines of
// their own when that line is one, else right after it.
TEST_F(XpmUpdateTest, NewColoursAreAppendedAfterTheLastColourLine)
{
    // Each case ends with the row .a#: blue takes the free code . and the transparent pixel takes
    // #, so the count goes from 1 to 3. The count is replaced where it stands, which keeps the
    // sign in \"3 1+1 1\". New lines repeat the indent, the inner spacing and the comma, or the
    // lack of one, of the last colour line, but not the comment after it.
    const struct
    {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"a line with a comment after it",
         Joined({"static char *x[] = {", "\"3 1 1 1\",", "  \"a  c  white\",  /* paper */", "\"aaa\"", "};"}),
         Joined({"static char *x[] = {", "\"3 1 3 1\",", "  \"a  c  white\",  /* paper */", "  \".  c  #0000FF\",",
                 "  \"#  c  None\",", "\".a#\"", "};"})},
        {"a colour count written with a sign, right after the height",
         Joined({"static char *x[] = {", "\"3 1+1 1\",", "\"a c white\",", "\"aaa\"", "};"}),
         Joined({"static char *x[] = {", "\"3 1+3 1\",", "\"a c white\",", "\". c #0000FF\",", "\"# c None\",", "\".a#\"",
                 "};"})},
        {"a last colour line without its comma",
         Joined({"static char *x[] = {", "\"3 1 1 1\",", "\"a c white\"", "\"aaa\"", "};"}),
         Joined({"static char *x[] = {", "\"3 1 3 1\",", "\"a c white\"", "\". c #0000FF\"", "\"# c None\"", "\".a#\"",
                 "};"})},
        {"the whole array on one line", "static char *x[] = {\"3 1 1 1\", \"a c white\", \"aaa\"};",
         "static char *x[] = {\"3 1 3 1\", \"a c white\",\". c #0000FF\",\"# c None\", \".a#\"};"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxImage image = Read(c.text);
        // None of the texts has a None colour, so the image is read without a mask. Setting one is
        // what makes (255, 0, 255) at pixel 2 mean transparent and not plain magenta.
        image.SetMaskColour(255, 0, 255);
        image.SetRGB(0, 0, 0, 0, 255);
        image.SetRGB(2, 0, 255, 0, 255);
        EXPECT_EQ(Updated(image, c.text), c.expected);
    }
}

TEST_F(XpmUpdateTest, AResizeChangesTheSizeAndTheRowsOnly)
{
    const std::string text = Joined({"/* XPM */", "static char *x[] = {", "/* size */", "\"2 2 2 1 1 1\",", "\"a c black\",",
                                     "\"b c white\",", "\t\"ab\",", "\t\"ba\"", "};"});
    // Growing to 3 × 3 fills the new cells with None, a third colour, and the hotspot (1, 1) still
    // fits. Shrinking to 1 × 1 drops the hotspot, which now lies outside, but the unused white
    // keeps its line, so the count stays 2.
    const struct
    {
        wxSize size;
        std::string expected;
    } cases[] = {
        {wxSize(3, 3), Joined({"/* XPM */", "static char *x[] = {", "/* size */", "\"3 3 3 1 1 1\",", "\"a c black\",",
                               "\"b c white\",", "\". c None\",", "\t\"ab.\",", "\t\"ba.\",", "\t\"...\"", "};"})},
        {wxSize(1, 1), Joined({"/* XPM */", "static char *x[] = {", "/* size */", "\"1 1 2 1\",", "\"a c black\",",
                               "\"b c white\",", "\t\"a\"", "};"})},
    };
    for (const auto& c : cases)
    {
        wxImage image = Read(text);
        // Resize with -1 for all three channels fills new cells with the mask colour. With the
        // mask set first, that colour is known to be (255, 0, 255); otherwise the toolkit would
        // pick an unused one itself.
        image.SetMaskColour(255, 0, 255);
        image.Resize(c.size, wxPoint(0, 0), -1, -1, -1);
        const std::string written = Updated(image, text);
        EXPECT_EQ(written, c.expected);
        const wxImage again = Read(written);
        ASSERT_EQ(again.GetSize(), c.size);
        EXPECT_EQ(0, memcmp(again.GetData(), image.GetData(), static_cast<size_t>(c.size.x * c.size.y * 3)));
    }
}

// Every code of one character taken: each code gets one more, the colour
// lines keep all else, and the new colour takes a code of two.
TEST_F(XpmUpdateTest, CodesGrowWhenTheFileHasNoneLeft)
{
    // The 92 printable ASCII characters left when the space, the quote and the backslash are taken
    // out. A character's place in this string is also the number of its colour line and of its
    // pixel.
    const std::string codes = ".#$%&'()*+,-/0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}~!";
    std::string text = "/* XPM */\nstatic char *full[] = {\n\"92 1 92 1\",\n";
    for (size_t i = 0; i < codes.size(); ++i)
        text += "\"" + codes.substr(i, 1) + " s name" + std::to_string(i) + " c #0000" + (i < 16 ? "0" : "") +
                wxString::Format("%X", static_cast<unsigned>(i)).utf8_string() + "\",\n";
    text += "\"" + codes + "\"\n};\n";
    EditedImage edited;
    Open(edited, text, "full");
    // Pixel 3 holds %, whose own colour line stays although no pixel uses it after this.
    ASSERT_TRUE(edited.PaintCell(3, 0, RED));
    ASSERT_TRUE(edited.Save(path, wxBITMAP_TYPE_XPM));
    const std::string written = ReadFileText(path);
    EXPECT_NE(written.find("\"92 1 93 2\",\n\".. s name0 c #000000\",\n\"#. s name1 c #000001\",\n"), std::string::npos)
        << written;
    // Each old code has grown by a dot, so . became .. and # became #. in lines and row alike. The
    // first code of two characters still free is .#, which red takes. The row, once .#$%&' and so
    // on, now reads .. #. $. .# &. '. without the spaces, with the painted pixel in fourth place.
    EXPECT_NE(written.find("\"!. s name91 c #00005B\",\n\".# c #FF0000\",\n\"..#.$..#&.'."), std::string::npos) << written;
    ExpectLibXpmReads(path, edited.GetImage());
}

// A code that two lines define reads differently in different readers: a
// painted cell never takes one.
TEST_F(XpmUpdateTest, PaintedCellsTakeNoCodeDefinedTwice)
{
    const std::string text = Joined({"static char *x[] = {", "\"3 1 4 1\",", "\"a c red\",", "\"a c red\",", "\"b c blue\",",
                                     "\"c c red\",", "\"abb\"", "};"});
    wxImage image = Read(text);
    // Red could be written as a or c. Code a comes first but has two lines, so the cell takes c
    // and \"abb\" becomes \"acb\"; pixel 0 was not painted and keeps its a.
    image.SetRGB(1, 0, 255, 0, 0);
    EXPECT_EQ(DiffLines(text, Updated(image, text)).added, std::vector<std::string>{"\"acb\""});
}

TEST_F(XpmUpdateTest, TheArrayIsRenamedOnlyUnderAnotherFileName)
{
    const std::string text = Joined({"/* XPM */", "static const char *const icon[] = {", "\"1 1 1 1\",", "\"a c red\",",
                                     "\"a\"", "};"});
    EditedImage edited;
    // The array is called icon, not icon_xpm as a new file of this name would have it, so a save
    // that renamed it regardless would show up as a difference.
    Open(edited, text, "icon");
    wxMkdir(dir.Path("elsewhere"));
    ASSERT_TRUE(edited.Save(dir.Path("elsewhere/icon.xpm"), wxBITMAP_TYPE_XPM));
    EXPECT_EQ(ReadFileText(dir.Path("elsewhere/icon.xpm")), text) << "the same file name in another folder";
    ASSERT_TRUE(edited.Save(dir.Path("my-icon.xpm"), wxBITMAP_TYPE_XPM));
    // The hyphen and the dot of my-icon.xpm become underscores. Just the name is replaced: both
    // const qualifiers and the spacing of the declaration stay.
    EXPECT_EQ(DiffLines(text, ReadFileText(dir.Path("my-icon.xpm"))).added,
              std::vector<std::string>{"static const char *const my_icon_xpm[] = {"});
    // This save starts from a text whose array is already my_icon_xpm and whose file name has not
    // changed.
    ASSERT_TRUE(edited.Save(dir.Path("my-icon.xpm"), wxBITMAP_TYPE_XPM));
    EXPECT_NE(ReadFileText(dir.Path("my-icon.xpm")).find("my_icon_xpm[]"), std::string::npos) << "the new name stays";
}

// Each save builds on what the last one wrote: colours it added stay, and
// the next new colour comes after them.
TEST_F(XpmUpdateTest, ASaveBuildsOnTheLastOne)
{
    const std::string text = Joined({"static char *x[] = {", "\"2 1 1 1\",", "\"a c white\",", "\"aa\"", "};"});
    EditedImage edited;
    Open(edited, text);
    ASSERT_TRUE(edited.PaintCell(0, 0, RED));
    ASSERT_TRUE(edited.Save(path, wxBITMAP_TYPE_XPM));
    // Takes the only red pixel away again after red was saved with the code . for its own. Its
    // line must survive the next save, so blue cannot have that code and gets #, and the count
    // reaches 3 although the row a# uses two colours.
    ASSERT_TRUE(edited.PaintCell(0, 0, WHITE));
    ASSERT_TRUE(edited.PaintCell(1, 0, BLUE));
    ASSERT_TRUE(edited.Save(path, wxBITMAP_TYPE_XPM));
    EXPECT_EQ(ReadFileText(path), Joined({"static char *x[] = {", "\"2 1 3 1\",", "\"a c white\",", "\". c #FF0000\",",
                                      "\"# c #0000FF\",", "\"a#\"", "};"}));
}

// An image that came from no XPM is written whole, as every XPM is named
// after its file.
TEST_F(XpmUpdateTest, AnImageFromElsewhereIsWrittenWhole)
{
    EditedImage edited;
    edited.NewBlank(2, 1);
    // The image goes through a PNG on disk first, so that it is loaded from a file that holds no
    // XPM text to build on.
    ASSERT_TRUE(edited.Save(dir.Path("blank.png"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(edited.Load(dir.Path("blank.png"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(edited.Save(dir.Path("blank.xpm"), wxBITMAP_TYPE_XPM));
    EXPECT_EQ(ReadFileText(dir.Path("blank.xpm")),
              "/* XPM */\nstatic const char *blank_xpm[] = {\n\"2 1 1 1\",\n\". c #FFFFFF\",\n\"..\"\n};\n");
}

// A save passes over rows whose prints have not changed: a print must change
// with any one pixel of its row, whatever the rest holds.
TEST_F(XpmUpdateTest, RowPrintsTellRowsThatDifferInOnePixel)
{
    // Both rows get the same colours, so their prints must agree; row 0 stays as it is while the
    // loops below alter row 1.
    wxImage image(40, 2);
    for (int x = 0; x < 40; ++x)
    {
        image.SetRGB(x, 0, x * 37 % 256, x * 11 % 256, x * 5 % 256);
        image.SetRGB(x, 1, x * 37 % 256, x * 11 % 256, x * 5 % 256);
    }
    const std::uint64_t print = XpmRowPrints(image)[0];
    EXPECT_EQ(XpmRowPrints(image)[1], print) << "equal rows";
    for (int x = 0; x < 40; ++x)
    {
        // Both ends of a byte's range, the smallest step up from zero, and the top bit alone.
        for (const int value : {0, 1, 128, 255})
        {
            for (int channel = 0; channel < 3; ++channel)
            {
                // Plain assignment of a wxImage shares the pixels, so writing through GetData
                // would alter image too. Copy gives each round its own.
                wxImage changed = image.Copy();
                // Row 1 starts 40 pixels in, at three bytes a pixel: for x = 2 and channel 1 this
                // is byte (40 + 2) * 3 + 1 = 127.
                unsigned char* byte = changed.GetData() + (40 + x) * 3 + channel;
                // Writing the value already there would leave the row equal, and then an equal
                // print is right.
                if (*byte == value)
                    continue;
                *byte = static_cast<unsigned char>(value);
                EXPECT_NE(XpmRowPrints(changed)[1], print) << x << " " << channel << " " << value;
            }
        }
    }
}

// Rows are looked up a piece at a time. Two rows a little wider than a piece,
// in runs of codes that cross the pieces' boundary, each row's runs of its
// own length, read as written; cells painted on both sides of the boundary
// change only their own codes.
TEST_F(XpmUpdateTest, RowsWiderThanALookupPieceReadAndSaveWhole)
{
    const int piece = static_cast<int>(XpmRowLookup::PIECE_WIDTH);
    // Nine pixels more than one piece, so each row needs a second, short piece.
    const int width = piece + 9;
    std::string rows[2];
    wxImage expected(width, 2);
    const wxColour colours[] = {RED, GREEN, BLUE};
    for (int x = 0; x < width; ++x)
    {
        // Row 0 changes its code every 7 pixels. Row 1 does so every 5, shifted by 3, so its first
        // run is just 2 long and the runs of the two rows do not line up.
        rows[0] += "abc"[x / 7 % 3];
        rows[1] += "abc"[(x + 3) / 5 % 3];
        for (int y = 0; y < 2; ++y)
        {
            // The order of colours must match that of colourLines below: a is red, b green and c
            // blue.
            const wxColour& colour = colours[rows[y][x] - 'a'];
            expected.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
        }
    }
    // Stops just before the colour count, so that the same pieces build the text before the edit,
    // with 3 colours, and the one after it, with 4.
    const std::string values = "static char *wide[] = {\n\"" + std::to_string(width) + " 2 ";
    const std::string colourLines = " 1\",\n\"a c #FF0000\",\n\"b c #00FF00\",\n\"c c #0000FF\",\n";
    const std::string text = values + "3" + colourLines + "\"" + rows[0] + "\",\n\"" + rows[1] + "\"\n};\n";
    wxImage image = Read(text);
    ASSERT_EQ(image.GetSize(), expected.GetSize());
    EXPECT_EQ(0, memcmp(image.GetData(), expected.GetData(), static_cast<size_t>(width) * 2 * 3));

    // Whether a run crosses the boundary depends on PIECE_WIDTH. If another width put the end of a
    // run there, the test would no longer cover this case, and this check stops it.
    ASSERT_EQ(rows[0].substr(static_cast<size_t>(piece) - 1, 2), "cc") << "a run across the boundary";
    // Row 0 is painted right of the boundary, in a colour the file has: c becomes a there and its
    // left neighbour stays c. Row 1 is painted on both sides in white, which is new and takes the
    // code . with a line of its own.
    image.SetRGB(piece, 0, 255, 0, 0);
    image.SetRGB(piece - 1, 1, 255, 255, 255);
    image.SetRGB(piece, 1, 255, 255, 255);
    rows[0][static_cast<size_t>(piece)] = 'a';
    rows[1][static_cast<size_t>(piece) - 1] = rows[1][static_cast<size_t>(piece)] = '.';
    const std::string edited = values + "4" + colourLines + "\". c #FFFFFF\",\n\"" + rows[0] + "\",\n\"" + rows[1] +
                               "\"\n};\n";
    // Compared inside EXPECT_TRUE, so a failure prints this message and not two texts with rows
    // wider than a piece.
    EXPECT_TRUE(Updated(image, text) == edited) << "only the painted cells' codes change";
}
