/*
 * Moves whole files to and from byte vectors in binary mode, so that line endings pass through
 * unchanged.
 */
#include "support/FileBytes.h"

#include <wx/ffile.h>

Bytes ReadFile(const wxString& path)
{
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return {};
    Bytes bytes(file.Length());
    file.Read(bytes.data(), bytes.size());
    return bytes;
}

void WriteFile(const wxString& path, const Bytes& bytes)
{
    wxFFile(path, "wb").Write(bytes.data(), bytes.size());
}
