#include "formats/ImageFormats.h"

#include "formats/XpmFileHandler.h"

#include <wx/filename.h>
#include <wx/image.h>

#include <iterator>

namespace {

/// The formats as the dialogs offer them, in their order; the type lookup
/// reads the same rows, so the two cannot drift apart.
const struct
{
    const char* extension;
    wxBitmapType type;
    const char* label;
} FORMATS[] = {
    {"xpm", wxBITMAP_TYPE_XPM, "XPM Files"},
    {"bmp", wxBITMAP_TYPE_BMP, "BMP Files"},
    {"png", wxBITMAP_TYPE_PNG, "PNG Files"},
};

// The toolkit registers its BMP handler by itself, and logs a debug line for
// every handler added twice: only the missing ones are added.
void AddHandlerOnce(wxImageHandler* handler)
{
    if (wxImage::FindHandler(handler->GetType()))
        delete handler;
    else
        wxImage::AddHandler(handler);
}

} // namespace

void ImageFormats::RegisterImageHandlers()
{
    AddHandlerOnce(new wxBMPHandler);
    AddHandlerOnce(new wxPNGHandler);
    AddHandlerOnce(new wxJPEGHandler);
    AddHandlerOnce(new XpmFileHandler);
}

wxString ImageFileFilter()
{
    wxString filter;
    for (const auto& format : FORMATS)
    {
        filter += filter.empty() ? "" : "|";
        filter += wxString::Format("%s(*.%s)|*.%s", format.label, format.extension, format.extension);
    }
    return filter;
}

// Anything that is not BMP or PNG is read and written as XPM, the editor's own format.
wxBitmapType ImageTypeFromExtension(const wxString& path)
{
    const wxString extension = wxFileName(path, wxPATH_NATIVE).GetExt();
    for (const auto& format : FORMATS)
    {
        if (extension.CmpNoCase(format.extension) == 0)
            return format.type;
    }
    return wxBITMAP_TYPE_XPM;
}
