#include "formats/ImageFile.h"
#include "formats/ImageFormats.h"
#include "formats/xpm/XpmColourTable.h"
#include "formats/xpm/XpmFileHandler.h"
#include "formats/xpm/XpmReader.h"
#include "formats/xpm/XpmWriter.h"
#include "support/BmpBuilder.h"
#include "support/FileBytes.h"
#include "support/FileText.h"
#include "support/LibXpm.h"
#include "support/PeakMemory.h"
#include "support/SamePixels.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/mstream.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

std::string Colour(const std::string& value)
{
    unsigned char rgb[3];
    if (!ParseX11Colour(value, rgb))
        return "refused";
    char text[8];
    snprintf(text, sizeof text, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
    return text;
}

std::string Xpm(const std::string& header, const std::vector<std::string>& lines)
{
    std::string text = "/* XPM */\nstatic char *x[] = {\n\"" + header + "\",\n";
    for (const std::string& line : lines)
        text += "\"" + line + "\",\n";
    return text + "};\n";
}

/// One row of pixels, each of its own colour, with alphas on both sides of half.
const std::uint8_t ROW_ALPHAS[] = {0, 1, 127, 128, 200, 255};
constexpr int ROW_WIDTH = 6;

wxColour RowColour(int x)
{
    return wxColour(40 * x + 1, 50, 60 + x);
}

/// The row as an RGBA PNG, as the toolkit's PNG writer (like most) stores it.
Bytes RgbaPng()
{
    wxImage image(ROW_WIDTH, 1);
    image.SetAlpha();
    for (int x = 0; x < ROW_WIDTH; ++x)
    {
        image.SetRGB(x, 0, RowColour(x).Red(), RowColour(x).Green(), RowColour(x).Blue());
        image.SetAlpha(x, 0, ROW_ALPHAS[x]);
    }
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    Bytes bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

/// The row as a 32-bit BMP whose bit fields give alpha the top byte.
Bytes AlphaFieldBmp()
{
    std::vector<std::uint32_t> pixels;
    for (int x = 0; x < ROW_WIDTH; ++x)
    {
        const wxColour c = RowColour(x);
        pixels.push_back(std::uint32_t(ROW_ALPHAS[x]) << 24 | std::uint32_t(c.Red()) << 16 | c.Green() << 8 | c.Blue());
    }
    return BmpBuilder(ROW_WIDTH, 1, 32, 108)
        .Compression(3)
        .Masks({0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000})
        .Pixels(pixels)
        .Bytes();
}

} // namespace

TEST(XpmTest, ColoursAreX11s)
{
    const std::pair<const char*, const char*> cases[] = {
        {"navy", "#000080"},       {"orange", "#FFA500"},     {"pink", "#FFC0CB"},     {"lightgray", "#D3D3D3"},
        {"light gray", "#D3D3D3"}, {"Light Gray", "#D3D3D3"}, {"maroon", "#B03060"},   {"steelblue1", "#63B8FF"},
        {"peachpuff4", "#8B7765"}, {"Blue4", "#00008B"},      {"wheat", "#F5DEB3"},    {"tan", "#D2B48C"},
        {"#000", "#000000"},       {"#fff", "#F0F0F0"},       {"#FfA500", "#FFA500"},  {"#123456789", "#124578"},
        {"#FFFF00008080", "#FF0080"}, {"#12345", "refused"},   {"#GGGGGG", "refused"},  {"notacolour", "refused"},
        {"", "refused"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Colour(c.first), c.second) << c.first;
}

TEST(XpmTest, KeysCharactersPerPixelAndTransparency)
{
    wxImage image;
    ASSERT_TRUE(ReadXpm(Xpm("3 1 3 2", {"  s None m none c None", "aa c #fffa35 m #000000", "b. g4 grey c red",
                                        "aab.  "}),
                        image));
    ASSERT_EQ(image.GetSize(), wxSize(3, 1));
    EXPECT_EQ(image.GetRed(0, 0), 0xFF);
    EXPECT_EQ(image.GetBlue(0, 0), 0x35) << "c wins over m";
    EXPECT_EQ(image.GetRed(1, 0), 255);
    EXPECT_EQ(image.GetGreen(1, 0), 0) << "c wins over g4";
    EXPECT_EQ(image.GetBlue(2, 0), 255) << "None is (255, 0, 255)";
    EXPECT_TRUE(image.HasMask());
}

TEST(XpmTest, MalformedTextIsRefused)
{
    const std::string cases[] = {
        "",
        Xpm("2 1 1 1", {"a c #000000"}),                     // no pixel row
        Xpm("2 1 1 1", {"a c #000000", "a"}),                // row too short
        Xpm("2 1 1 1", {"a c #000000", "ab"}),               // unknown key
        Xpm("2 1 1 1", {"a c nosuchcolour", "aa"}),          // unknown colour
        Xpm("0 1 1 1", {"a c #000000", ""}),                 // no width
        Xpm("99999 99999 1 1", {"a c #000000", "a"}),        // absurd size
        Xpm("99999999999999999999999 1 1 1", {"a c #000000", "a"}),  // a width past every integer
        Xpm("2 1 2", {"a c #000000", "aa"}),                 // header too short
        "/* XPM */ static char *x[] = { \"2 1 1 1\", \"a c #000000\", \"aa",  // unterminated
    };
    for (const std::string& text : cases)
    {
        wxImage image;
        EXPECT_FALSE(ReadXpm(text, image)) << text;
    }
}

TEST(XpmTest, WrittenTextReadsBackIdentically)
{
    wxImage image(300, 2);
    for (int x = 0; x < 300; ++x)
    {
        image.SetRGB(x, 0, x & 255, x >> 8, 7);
        image.SetRGB(x, 1, 0, 0, 0);
    }
    image.SetRGB(5, 1, 255, 0, 255);
    image.SetMaskColour(255, 0, 255);
    const std::string text = WriteXpm(image, "my picture");
    EXPECT_NE(text.find("static const char *my_picture[]"), std::string::npos);
    EXPECT_NE(text.find("\"300 2 302 2\""), std::string::npos) << "two characters a pixel for 302 colours";
    EXPECT_NE(text.find(" c None\""), std::string::npos);
    EXPECT_EQ(text.find("Black"), std::string::npos);
    wxImage back;
    ASSERT_TRUE(ReadXpm(text, back));
    ASSERT_EQ(back.GetSize(), image.GetSize());
    EXPECT_EQ(0, memcmp(back.GetData(), image.GetData(), 300 * 2 * 3));
}

// What other programs put into XPM files besides the image, read as X11 reads it.
TEST(XpmTest, HeaderExtrasCommentsAndSymbolicLinesAreRead)
{
    const struct
    {
        const char* what;
        std::string text;
        std::vector<std::string> pixels;
    } cases[] = {
        {"hotspot and extensions", "/* XPM */ static char *x[] = {\"2 1 1 1 0 0 XPMEXT\", \"a c #102030\", \"aa\","
                                   "\"XPMEXT author someone\", \"XPMENDEXT\"};",
         {"#102030", "#102030"}},
        {"a quote inside a comment", "/* XPM */ static char *x[] = { /* the \"size\" line: */ \"2 1 2 1\","
                                     "/* \"a\" is \"red\" */ \"a c red\", \"b c blue\", \"ab\" };",
         {"#FF0000", "#0000FF"}},
        {"s only, alone on its line", Xpm("2 1 2 1", {"a s red", "b s None", "ab"}), {"#FF0000", "None"}},
        {"s beside c", Xpm("1 1 1 1", {"a s red c blue", "a"}), {"#0000FF"}},
        {"three characters per pixel", Xpm("3 1 2 3", {"a.b c #010203", "b.a c None", "a.bb.aa.b"}),
         {"#010203", "None", "#010203"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxImage image;
        ASSERT_TRUE(ReadXpm(c.text, image));
        ASSERT_EQ(image.GetSize(), wxSize(static_cast<int>(c.pixels.size()), 1));
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            char rgb[8];
            snprintf(rgb, sizeof rgb, "#%02X%02X%02X", image.GetRed(x, 0), image.GetGreen(x, 0), image.GetBlue(x, 0));
            const bool transparent = image.HasMask() && std::string(rgb) == "#FF00FF";
            EXPECT_EQ(transparent ? "None" : rgb, c.pixels[x]) << x;
        }
    }
}

// A code that two lines define reads as the last of them, as libXpm and
// ImageMagick read it.
TEST(XpmTest, ACodeDefinedTwiceReadsAsItsLastLine)
{
    // The last two are looked up directly and hashed (CodesLookedUpDirectlyOrHashedReadAlike).
    for (const std::string code : {"a", "aa", "aaa", "aaaaaaaaa", "abcdefghi"})
    {
        SCOPED_TRACE(code);
        const std::string other(code.size(), 'b');
        wxImage image;
        ASSERT_TRUE(ReadXpm(Xpm("2 1 3 " + std::to_string(code.size()),
                                {code + " c red", other + " c green", code + " c blue", code + other}),
                            image));
        EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), wxColour(0, 0, 255));
        EXPECT_EQ(wxColour(image.GetRed(1, 0), image.GetGreen(1, 0), image.GetBlue(1, 0)), wxColour(0, 255, 0));
    }
}

// Codes of few characters, or drawn from few different ones, have places of
// their own in the colour table (at most 2^17 of them in an image as small
// as these); others are hashed: both read every pixel
// as its line gives it, a code no line defines is refused either way, and a
// code with a character no line's code holds does not pass for another.
TEST(XpmTest, CodesLookedUpDirectlyOrHashedReadAlike)
{
    const struct
    {
        int perPixel;
        int characters;
        bool direct;
    } cases[] = {{1, 90, true}, {2, 200, true}, {3, 49, true}, {3, 92, false}, {4, 18, true}, {4, 64, false}, {9, 2, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.perPixel) + " of " + std::to_string(c.characters));
        // Every character but the quote, from '#' on, once in the first place of some code.
        std::string alphabet;
        for (int byte = '#'; static_cast<int>(alphabet.size()) < c.characters; ++byte)
            alphabet += static_cast<char>(byte);
        const int colours = std::max(c.characters, 5);
        std::vector<std::string> lines;
        std::string row;
        for (int i = 0; i < colours; ++i)
        {
            std::string code;
            for (int place = 0, rest = i; place < c.perPixel; ++place, rest /= c.characters)
                code += alphabet[static_cast<size_t>(rest % c.characters)];
            char value[16];
            snprintf(value, sizeof value, " c #%06X", (i * 2654435761u) & 0xFFFFFF);
            lines.push_back(code + value);
            row += code;
        }
        lines.push_back(row);
        const std::string header = std::to_string(colours) + " 1 " + std::to_string(colours) + " " + std::to_string(c.perPixel);
        const std::string text = Xpm(header, lines);
        XpmLayout layout;
        XpmColourTable table;
        ASSERT_TRUE(ScanXpm(text, layout) && table.Read(text, layout));
        EXPECT_EQ(table.IsDirect(), c.direct);
        wxImage image;
        ASSERT_TRUE(ReadXpm(text, image));
        for (int x = 0; x < colours; ++x)
        {
            const std::uint32_t rgb = (x * 2654435761u) & 0xFFFFFF;
            EXPECT_EQ(wxColour(image.GetRed(x, 0), image.GetGreen(x, 0), image.GetBlue(x, 0)),
                      wxColour(rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF)) << x;
        }
        std::string unknown = text;
        unknown[unknown.rfind('"') - 1] = '"' - 1;
        EXPECT_FALSE(ReadXpm(unknown, image)) << "a character no code holds";
    }
}

TEST(XpmTest, MoreColoursThanTwoCharactersHoldTakeThree)
{
    // 9000 colours: more than the 92 × 92 keys of two characters.
    wxImage image(100, 90);
    for (int i = 0; i < 9000; ++i)
        image.SetRGB(i % 100, i / 100, i & 255, i >> 8, 99);
    const std::string text = WriteXpm(image, "many");
    EXPECT_NE(text.find("\"100 90 9000 3\""), std::string::npos);
    wxImage back;
    ASSERT_TRUE(ReadXpm(text, back));
    ASSERT_EQ(back.GetSize(), image.GetSize());
    EXPECT_EQ(0, memcmp(back.GetData(), image.GetData(), 100 * 90 * 3));
}

// The array is named after the file, made a C name, as programs that include XPM files expect.
TEST(XpmTest, TheArrayIsNamedAfterTheFileAsACName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/icon.xpm", "icon_xpm"},       {"/home/u/my-icon.v2.xpm", "my_icon_v2_xpm"},
        {"3d.xpm", "xpm_3d_xpm"},               {"/tmp/caf\xC3\xA9.xpm", "caf___xpm"},
        {"", "xpm_data"},
    };
    XpmFileHandler handler;
    for (const auto& c : cases)
    {
        wxImage image(1, 1);
        image.SetOption(wxIMAGE_OPTION_FILENAME, wxString::FromUTF8(c.first));
        wxMemoryOutputStream out;
        ASSERT_TRUE(handler.SaveFile(&image, out, false));
        std::string text(out.GetLength(), '\0');
        out.CopyTo(&text[0], text.size());
        EXPECT_NE(text.find(std::string("static const char *") + c.second + "[] = {"), std::string::npos) << c.first;
    }
}

// A large image goes out in several pieces; the rows on both sides of each
// boundary, and the last one without its comma, must still read back.
TEST(XpmTest, ALargeImageIsWrittenInPiecesThatReadBackWhole)
{
    wxImage image(2000, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 2000; ++x)
            image.SetRGB(x, y, (x * 7 + y) % 5 * 60, y % 3 * 100, x % 2 * 200);
    int pieces = 0;
    std::string text;
    EXPECT_TRUE(WriteXpm(image, "big", [&](const void* data, size_t size) {
        ++pieces;
        text.append(static_cast<const char*>(data), size);
        return true;
    }));
    EXPECT_GT(pieces, 3);
    wxImage back;
    ASSERT_TRUE(ReadXpm(text, back));
    ASSERT_EQ(back.GetSize(), image.GetSize());
    EXPECT_EQ(0, memcmp(back.GetData(), image.GetData(), 2000 * 600 * 3));

    size_t written = 0;
    pieces = 0;
    EXPECT_FALSE(WriteXpm(image, "big", [&](const void*, size_t size) {
        ++pieces;
        written += size;
        return written < 100000;
    })) << "a failed piece fails the write";
    EXPECT_EQ(pieces, 2) << "and nothing more is written after it";
}

// The handler, as the toolkit uses it for any stream: what it writes it reads back.
TEST(XpmTest, TheHandlerReadsBackWhatItWrites)
{
    wxImage image(70, 3);
    for (int x = 0; x < 70; ++x)
        image.SetRGB(x, x % 3, x * 3, 255 - x, 9);
    XpmFileHandler handler;
    wxMemoryOutputStream out;
    ASSERT_TRUE(handler.SaveFile(&image, out, false));
    wxMemoryInputStream in(out);
    wxImage back;
    ASSERT_TRUE(handler.LoadFile(&back, in, false));
    ASSERT_EQ(back.GetSize(), image.GetSize());
    EXPECT_EQ(0, memcmp(back.GetData(), image.GetData(), 70 * 3 * 3));
}

// Only the strings the values line announces are read, one at a time: 10 MB
// of quotes where the values, the colours or the extensions go cost no more
// memory than the text itself, refused or kept, and quotes past the last row
// cost nothing.
TEST(XpmTest, AFileOfQuotesCostsNoMoreThanItsText)
{
    const std::string quotes(10 << 20, '"');
    const long textKilobytes = static_cast<long>(quotes.size() / 1024);
    const std::string start = "/* XPM */\nstatic char *x[] = {\n";
    const struct
    {
        const char* what;
        std::string text;
        bool reads;
        long kilobytes;
    } cases[] = {
        {"values", start + quotes, false, 4096},
        {"colours", start + "\"1 1 1 1\",\n" + quotes, false, textKilobytes},
        {"extensions", start + "\"1 1 1 1 XPMEXT\",\n\"a c red\",\n\"a\",\n\"XPMEXT x\",\n" + quotes, true, textKilobytes},
        {"past the rows", start + "\"1 1 1 1\",\n\"a c red\",\n\"a\",\n" + quotes, true, 4096},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxImage image;
        const PeakMemory peak;
        EXPECT_EQ(ReadXpm(c.text, image), c.reads);
        EXPECT_LT(peak.GrowthKilobytes(), c.kilobytes) << "kB beyond the text";
    }
}

// XPM holds no partial alpha. Of an alpha channel, as an icon with smoothed
// edges brings it from a PNG or a 32-bit BMP, every pixel less than half
// opaque is written None, as GIMP's and ImageMagick's XPM writers do, and every
// other opaque in its own colour; the image in memory keeps its alpha. A
// save over the text of an XPM that was opened, one of the same colours
// without alpha, follows the same rule.
TEST(XpmTest, PixelsLessThanHalfOpaqueAreWrittenAsNone)
{
    ImageFile::RegisterImageHandlers();
    const struct
    {
        const char* what;
        const char* name;
        wxBitmapType type;
        Bytes bytes;
    } sources[] = {
        {"an RGBA PNG", "icon.png", wxBITMAP_TYPE_PNG, RgbaPng()},
        {"a 32-bit BMP with an alpha field", "icon.bmp", wxBITMAP_TYPE_BMP, AlphaFieldBmp()},
    };
    for (const auto& source : sources)
    {
        for (const bool overOpenedXpm : {false, true})
        {
            SCOPED_TRACE(std::string(source.what) + (overOpenedXpm ? ", over an opened XPM" : ", as a new XPM"));
            const TempDir dir;
            WriteFile(dir.Path(source.name), source.bytes);
            wxImage image;
            ASSERT_TRUE(ImageFile::Read(image, dir.Path(source.name), source.type));
            ASSERT_TRUE(image.HasAlpha());
            const wxImage before = image.Copy();

            const wxString path = dir.Path("icon.xpm");
            FileRecord record;
            if (overOpenedXpm)
            {
                wxImage opaque = image.Copy();
                opaque.ClearAlpha();
                ASSERT_TRUE(WriteFileText(path, WriteXpm(opaque, "icon_xpm")));
                wxImage opened;
                ASSERT_TRUE(ImageFile::Read(opened, path, wxBITMAP_TYPE_XPM, &record));
            }
            ASSERT_TRUE(ImageFile::Write(image, path, wxBITMAP_TYPE_XPM, overOpenedXpm ? &record : nullptr));
            EXPECT_TRUE(SamePixels(image, before, PixelMatch::Exact)) << "the image is not changed";

            EXPECT_TRUE(CxpmAccepts(path));
            const LibXpmImage seen = ReadWithLibXpm(path);
            ASSERT_TRUE(seen.read && seen.coloursKnown);
            ASSERT_EQ(wxSize(seen.width, seen.height), wxSize(ROW_WIDTH, 1));
            for (int x = 0; x < ROW_WIDTH; ++x)
            {
                const auto& pixel = seen.pixels[static_cast<size_t>(x)];
                if (ROW_ALPHAS[x] < 128)
                    EXPECT_EQ(pixel[3], 1) << "alpha " << int(ROW_ALPHAS[x]) << " is None";
                else
                    EXPECT_EQ((std::array<int, 4>{pixel[0], pixel[1], pixel[2], pixel[3]}),
                              (std::array<int, 4>{RowColour(x).Red(), RowColour(x).Green(), RowColour(x).Blue(), 0}))
                        << "alpha " << int(ROW_ALPHAS[x]) << " is opaque in its colour";
            }
        }
    }
}
