/*
 * Reads XPM files through libXpm and through its cxpm tool, as a second opinion on the program's
 * own images. ReadWithLibXpm() resolves the colour table first and then turns the pixel indices
 * into colours, so one unresolved colour leaves the result without pixels. ExpectLibXpmReads()
 * combines both checks and compares the outcome with a wxImage pixel by pixel.
 */
#include "support/LibXpm.h"

#include "support/ShellQuoted.h"

#include <gtest/gtest.h>
#include <wx/colour.h>
// After the others: X11's headers define None as a macro.
#include <X11/xpm.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Drops whitespace and case, so that "Light Blue" and "lightblue" give the same key.
std::string Squeezed(const std::string& name)
{
    std::string out;
    for (char c : name)
        if (!isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return out;
}

// Filled on first use and kept for later calls; while it is empty, the next call tries the file
// again. Where two names squeeze to the same key, the first entry stays.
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
            // The rest of the line is the name, inner spaces included; Squeezed() removes the
            // leading ones.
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
        // Transparent pixels carry magenta as well as the flag, because ExpectLibXpmReads()
        // compares red, green and blue alone.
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
            // For #F80 the width is 1: F shifted left by 12 is 0xF000, whose top byte is 0xF0, so
            // red becomes 240 and not 255.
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

} // namespace

LibXpmImage ReadWithLibXpm(const wxString& path)
{
    LibXpmImage ref;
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
        // Takes the richest visual the entry defines: colour, then grey, four-level grey, mono,
        // and last the symbolic name.
        const char* spec = c.c_color ? c.c_color : c.g_color ? c.g_color : c.g4_color ? c.g4_color : c.m_color ? c.m_color : c.symbolic;
        if (!spec || !Resolve(spec, table[i]))
            ref.coloursKnown = false;
        const std::string value = spec ? spec : "";
        // Narrower than Resolve(): lower-case digits and shorter forms resolve, yet are reported
        // as another colour.
        const bool hex = value.size() == 7 && value[0] == '#' &&
                         value.find_first_not_of("0123456789ABCDEF", 1) == std::string::npos;
        if (!hex && value != "None" && ref.otherColour.empty())
            ref.otherColour = value;
    }
    // The pixel data holds indices into the colour table; at() throws on one outside it.
    for (size_t i = 0; i < static_cast<size_t>(image.width) * image.height && ref.coloursKnown; ++i)
        ref.pixels.push_back(table.at(image.data[i]));
    XpmFreeXpmImage(&image);
    return ref;
}

bool CxpmAccepts(const wxString& path)
{
    FILE* output = popen(("cxpm " + ShellQuoted(path) + " 2>&1").c_str(), "r");
    if (!output)
        return false;
    char line[256];
    bool said = false;
    while (fgets(line, sizeof line, output))
        said = true;
    // Any output, on either stream, counts as a complaint even if the exit status is 0.
    return pclose(output) == 0 && !said;
}

void ExpectLibXpmReads(const wxString& path, const wxImage& image)
{
    EXPECT_TRUE(CxpmAccepts(path));
    const LibXpmImage seen = ReadWithLibXpm(path);
    ASSERT_TRUE(seen.read && seen.coloursKnown);
    // The sizes must agree before the loops use the read size to index the image.
    ASSERT_EQ(wxSize(seen.width, seen.height), image.GetSize());
    for (int y = 0; y < seen.height; ++y)
    {
        for (int x = 0; x < seen.width; ++x)
        {
            const auto& pixel = seen.pixels[static_cast<size_t>(y) * seen.width + x];
            ASSERT_EQ(wxColour(pixel[0], pixel[1], pixel[2]),
                      wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)))
                << x << "," << y;
        }
    }
}
