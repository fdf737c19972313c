#pragma once

#include <wx/string.h>

/// A folder of its own for one test's files, removed afterwards.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    wxString Path(const wxString& name) const { return m_path + "/" + name; }

private:
    wxString m_path;
};
