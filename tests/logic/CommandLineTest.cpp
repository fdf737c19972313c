#include "app/EditorApp.h"

#include <gtest/gtest.h>

TEST(CommandLineTest, ArgumentsKeepEveryByteAndNoneIsDropped)
{
    using namespace std::string_literals;
    const struct
    {
        std::string bytes;
        std::vector<wxString> arguments;
    } cases[] = {
        {"pixwell\0"s, {"pixwell"}},
        {"pixwell\0a b.png\0-x\0"s, {"pixwell", "a b.png", "-x"}},
        {"pixwell\0\xc3\xbc.png\0"s, {"pixwell", wxString::FromUTF8("\xc3\xbc.png")}},
        {"pixwell\0\xff.png\0"s, {"pixwell", wxString::From8BitData("\xff.png")}},
        {"pixwell\0\0"s, {"pixwell", ""}},
        {""s, {}},
    };
    for (const auto& c : cases)
    {
        const wxArrayString arguments = EditorApp::ArgumentsFromCommandLine(c.bytes);
        EXPECT_EQ(std::vector<wxString>(arguments.begin(), arguments.end()), c.arguments) << c.bytes;
    }
}
