#include "help/HelpLocation.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

TEST(HelpLocationTest, TheArchiveBesideTheProgram)
{
    TempDir dir;
    wxFile(dir.Path("pixwellhelp.zip"), wxFile::write).Write("zip");
    EXPECT_EQ(HelpLocation(dir.Path("pixwell")), dir.Path("pixwellhelp.zip#zip:index.html"));
    // Where there is none beside it nor installed, still beside it: the view then stays empty.
    EXPECT_EQ(HelpLocation("/opt/tools/pixwell"), "/opt/tools/pixwellhelp.zip#zip:index.html");
    // Started through a bare name from the search path: the program's real folder.
    const wxString own = wxPathOnly(wxStandardPaths::Get().GetExecutablePath());
    EXPECT_EQ(HelpLocation("pixwell"), own + "/pixwellhelp.zip#zip:index.html");
}

TEST(HelpLocationTest, AnInstalledProgramFindsItsSharedArchive)
{
    TempDir prefix;
    wxMkdir(prefix.Path("bin"));
    wxFileName::Mkdir(prefix.Path("share/pixwell"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFile(prefix.Path("share/pixwell/pixwellhelp.zip"), wxFile::write).Write("zip");
    EXPECT_EQ(HelpLocation(prefix.Path("bin/pixwell")),
              prefix.Path("bin") + "/../share/pixwell/pixwellhelp.zip#zip:index.html");
}
