/*
 * Tries the program's directory, then the share directory next to it; when neither holds the
 * archive, the result still names the first, so a returned location does not prove the file
 * exists.
 */
#include "help/HelpLocation.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace {

const char* const ARCHIVE = "/pixwellhelp.zip";
const char* const FIRST_PAGE = "#zip:index.html";

} // namespace

wxString HelpLocation(const wxString& programPath)
{
    wxString directory = wxPathOnly(programPath);
    if (directory.empty())
        directory = wxPathOnly(wxStandardPaths::Get().GetExecutablePath());
    if (!wxFileExists(directory + ARCHIVE))
    {
        const wxString installed = directory + "/../share/pixwell";
        if (wxFileExists(installed + ARCHIVE))
            directory = installed;
    }
    return directory + ARCHIVE + FIRST_PAGE;
}
