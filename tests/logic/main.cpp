// The logic tests run without a display, inside a console application object,
// so that what needs one (the standard paths) finds it; any toolkit assertion
// fails the test that caused it.
#include <gtest/gtest.h>

#include <wx/init.h>
#include <wx/string.h>

#include <cstdlib>

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " " << msg.utf8_string();
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // English texts and C numbers whatever the machine's session says.
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
    wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk())
        return 1;
    wxSetAssertHandler(FailOnAssert);
    return RUN_ALL_TESTS();
}
