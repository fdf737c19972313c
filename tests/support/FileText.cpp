/*
 * Reads and writes whole files as strings in binary mode, treating a short read as empty text and
 * a short write as failure.
 */
#include "support/FileText.h"

#include <wx/ffile.h>

std::string ReadFileText(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string text(file.IsOpened() ? static_cast<size_t>(file.Length()) : 0, '\0');
    if (!text.empty() && file.Read(&text[0], text.size()) != text.size())
        text.clear();
    return text;
}

bool WriteFileText(const wxString& path, const std::string& text)
{
    wxFFile file(path, "wb");
    // Buffered bytes may fail to reach the file until it is closed, so closing counts too.
    return file.IsOpened() && file.Write(text.data(), text.size()) == text.size() && file.Close();
}
