// The XPM files of the corpus against the format's reference reader (libXpm)
// with X11's own colour database: what libXpm reads, Pixwell opens with the
// same colours and the same transparent pixels; what libXpm refuses, Pixwell
// refuses too.
#include "Fixtures.h"
#include "Session.h"

#include "canvas/formats/ImageFile.h"

#include <X11/xpm.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

struct Reference
{
    bool read = false;
    bool coloursKnown = true;
    std::string otherColour;
    int width = 0;
    int height = 0;
    std::vector<std::array<int, 4>> pixels;  // r, g, b, transparent
};

std::string Squeezed(const std::string& name)
{
    std::string out;
    for (char c : name)
        if (!isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return out;
}

const std::map<std::string, std::array<int, 3>>& ColourDatabase()
{
    static std::map<std::string, std::array<int, 3>> database;
    if (database.empty())
    {
        std::ifstream in("/usr/share/X11/rgb.txt");
        std::string line;
        while (std::getline(in, line))
        {
            std::istringstream fields(line);
            int r, g, b;
            std::string name;
            if (line.empty() || line[0] == '!' || !(fields >> r >> g >> b))
                continue;
            std::getline(fields, name);
            database.emplace(Squeezed(name), std::array<int, 3>{r, g, b});
        }
    }
    return database;
}

// As XParseColor: #RGB forms give the most significant bits of 16-bit values.
bool Resolve(const char* spec, std::array<int, 4>& colour)
{
    std::string value = spec;
    if (Squeezed(value) == "none")
    {
        colour = {255, 0, 255, 1};
        return true;
    }
    if (!value.empty() && value[0] == '#')
    {
        const std::string digits = value.substr(1);
        const size_t width = digits.size() / 3;
        if (digits.size() % 3 || width < 1 || width > 4 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        for (int i = 0; i < 3; ++i)
        {
            const unsigned v = std::stoul(digits.substr(i * width, width), nullptr, 16) << (4 * (4 - width));
            colour[i] = static_cast<int>(v >> 8);
        }
        colour[3] = 0;
        return true;
    }
    const auto found = ColourDatabase().find(Squeezed(value));
    if (found == ColourDatabase().end())
        return false;
    colour = {found->second[0], found->second[1], found->second[2], 0};
    return true;
}

Reference ReadWithLibXpm(const wxString& path)
{
    Reference ref;
    XpmImage image;
    if (XpmReadFileToXpmImage(const_cast<char*>(static_cast<const char*>(path.utf8_str())), &image, nullptr) != XpmSuccess)
        return ref;
    ref.read = true;
    ref.width = static_cast<int>(image.width);
    ref.height = static_cast<int>(image.height);
    std::vector<std::array<int, 4>> table(image.ncolors);
    for (unsigned i = 0; i < image.ncolors; ++i)
    {
        const XpmColor& c = image.colorTable[i];
        const char* spec = c.c_color ? c.c_color : c.g_color ? c.g_color : c.g4_color ? c.g4_color : c.m_color ? c.m_color : c.symbolic;
        if (!spec || !Resolve(spec, table[i]))
            ref.coloursKnown = false;
        const std::string value = spec ? spec : "";
        const bool hex = value.size() == 7 && value[0] == '#' &&
                         value.find_first_not_of("0123456789ABCDEF", 1) == std::string::npos;
        if (!hex && value != "None" && ref.otherColour.empty())
            ref.otherColour = value;
    }
    for (size_t i = 0; i < static_cast<size_t>(image.width) * image.height && ref.coloursKnown; ++i)
        ref.pixels.push_back(table.at(image.data[i]));
    XpmFreeXpmImage(&image);
    return ref;
}

/// What the program writes, the reference reads back with the same pixels.
void ExpectReferenceReadsOurCopy(wxImage& image, const wxString& copy)
{
    ASSERT_TRUE(ImageFile::Write(image, copy, wxBITMAP_TYPE_XPM));
    const Reference ref = ReadWithLibXpm(copy);
    ASSERT_TRUE(ref.read && ref.coloursKnown);
    EXPECT_EQ(ref.otherColour, "") << "colours are written as #RRGGBB or None";
    for (int y = 0; y < ref.height; ++y)
    {
        for (int x = 0; x < ref.width; ++x)
        {
            const auto& seen = ref.pixels[static_cast<size_t>(y) * ref.width + x];
            ASSERT_EQ(wxColour(seen[0], seen[1], seen[2]), PixelOf(image, x, y)) << x << "," << y;
        }
    }
}

using XpmCorpusTest = GuiTest;

} // namespace

TEST_F(XpmCorpusTest, EveryXpmTheReferenceReadsOpensWithX11Colours)
{
    wxArrayString files;
    wxDir::GetAllFiles(PIXWELL_BUILD_DIR "/corpus/tree", &files, "*.xpm");
    ASSERT_GT(files.size(), 316u) << "the corpus was not fetched";
    int same = 0, refusedByBoth = 0;
    TempDir dir;
    for (const wxString& path : files)
    {
        SCOPED_TRACE(path.utf8_string());
        const Reference ref = ReadWithLibXpm(path);
        wxImage image;
        const bool opened = ImageFile::Read(image, path, wxBITMAP_TYPE_XPM);
        if (!ref.read || !ref.coloursKnown)
        {
            EXPECT_FALSE(opened) << "the reference refuses it";
            refusedByBoth += !opened;
            continue;
        }
        ASSERT_TRUE(opened);
        ASSERT_EQ(image.GetSize(), wxSize(ref.width, ref.height));
        bool identical = true;
        for (int y = 0; y < ref.height && identical; ++y)
        {
            for (int x = 0; x < ref.width && identical; ++x)
            {
                const auto& want = ref.pixels[static_cast<size_t>(y) * ref.width + x];
                const wxColour got = PixelOf(image, x, y);
                identical = got == wxColour(want[0], want[1], want[2]);
                EXPECT_TRUE(identical) << x << "," << y << " is " << got.GetAsString(wxC2S_HTML_SYNTAX) << ", X11 gives "
                                       << (want[3] ? "None" : wxColour(want[0], want[1], want[2]).GetAsString(wxC2S_HTML_SYNTAX));
            }
        }
        same += identical;
        ExpectReferenceReadsOurCopy(image, dir.Path("copy.xpm"));
    }
    std::cout << "xpm corpus: " << files.size() << " files, " << same << " open with the reference's colours, "
              << refusedByBoth << " refused by both\n";
}
