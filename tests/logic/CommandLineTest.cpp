/*
 * Runs a table of command lines through EditorApp::ArgumentsFromCommandLine, which merges the
 * toolkit's argument list with the raw bytes of the process.
 */
#include "app/EditorApp.h"

#include <wx/strconv.h>

#include <gtest/gtest.h>

// The toolkit hands over what GTK left of the arguments and drops one that is
// not UTF-8; the bytes the system passed give that one back in its place.
TEST(CommandLineTest, ArgumentsAreTheToolkitsWithUnreadableOnesFromTheRawBytes)
{
    using namespace std::string_literals;
    // A 0xff byte never occurs in UTF-8, so FromUTF8 could not build this expected name; the file
    // name converter does.
    const wxString unreadable("\xff.png", *wxConvFileName);
    const struct
    {
        // Each argument ends in a NUL, so the literals need the s suffix: a plain C string would
        // stop after "pixwell". An octal digit right after \0 would become part of the escape.
        std::string raw;
        std::vector<wxString> given;
        std::vector<wxString> arguments;
    } cases[] = {
        {"pixwell\0"s, {"pixwell"}, {"pixwell"}},
        {"pixwell\0a b.png\0-x\0"s, {"pixwell", "a b.png", "-x"}, {"pixwell", "a b.png", "-x"}},
        {"pixwell\0\xc3\xbc.png\0"s, {"pixwell", wxString::FromUTF8("\xc3\xbc.png")},
         {"pixwell", wxString::FromUTF8("\xc3\xbc.png")}},
        {"pixwell\0\xff.png\0"s, {"pixwell"}, {"pixwell", unreadable}},
        {"pixwell\0\0"s, {"pixwell", ""}, {"pixwell", ""}},
        {"pixwell\0--display=:1\0foo.xpm\0"s, {"pixwell", "foo.xpm"}, {"pixwell", "foo.xpm"}},
        {"pixwell\0--display\0:1\0--name\0x\0--class\0Y\0foo.xpm\0"s, {"pixwell", "foo.xpm"}, {"pixwell", "foo.xpm"}},
        {"pixwell\0--gtk-module=m\0--g-fatal-warnings\0\xff.png\0b.png\0"s, {"pixwell", "b.png"},
         {"pixwell", unreadable, "b.png"}},
        {"pixwell\0a.png\0\xff.png\0"s, {"pixwell", "a.png"}, {"pixwell", "a.png", unreadable}},
        {""s, {"pixwell", "a.png"}, {"pixwell", "a.png"}},
    };
    // Options that GTK consumed must not come back with the unreadable names: in the --gtk-module
    // row only the 0xff name is added, between "pixwell" and "b.png". With no raw bytes the given
    // list stands.
    for (const auto& c : cases)
    {
        wxArrayString given;
        for (const wxString& argument : c.given)
            given.Add(argument);
        const wxArrayString arguments = EditorApp::ArgumentsFromCommandLine(given, c.raw);
        EXPECT_EQ(std::vector<wxString>(arguments.begin(), arguments.end()), c.arguments) << c.raw;
    }
}
