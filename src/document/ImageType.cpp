/*
 * Ties the dialogs' filter entries, file extensions and wxWidgets bitmap types together for XPM,
 * BMP and PNG.
 */
#include "document/ImageType.h"

#include <wx/filename.h>

const char* const IMAGE_FILE_FILTER = "XPM Files(*.xpm)|*.xpm|BMP Files(*.bmp)|*.bmp|PNG Files(*.png)|*.png";

wxString ExtensionOfFilter(int index)
{
    // Must keep the order of the entries in IMAGE_FILE_FILTER: index 1 is BMP in both.
    static const char* const EXTENSIONS[] = {".xpm", ".bmp", ".png"};
    return index >= 0 && index < 3 ? wxString(EXTENSIONS[index]) : wxString();
}

wxBitmapType ImageTypeFromExtension(const wxString& path)
{
    const wxString extension = wxFileName(path, wxPATH_NATIVE).GetExt();
    if (extension.CmpNoCase("bmp") == 0)
        return wxBITMAP_TYPE_BMP;
    if (extension.CmpNoCase("png") == 0)
        return wxBITMAP_TYPE_PNG;
    return wxBITMAP_TYPE_XPM;
}
