/*
 * Reserves a unique name as a file, then puts a folder in its place.
 */
#include "support/TempDir.h"

#include <wx/filefn.h>
#include <wx/filename.h>

TempDir::TempDir()
{
    m_path = wxFileName::CreateTempFileName("pixwell-test");
    wxRemoveFile(m_path);
    wxMkdir(m_path);
}

TempDir::~TempDir()
{
    wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
}
