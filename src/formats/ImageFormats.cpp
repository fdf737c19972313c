#include "formats/ImageFormats.h"

#include "formats/ImageFile.h"
#include "formats/XpmFileHandler.h"

#include <wx/filename.h>
#include <wx/image.h>

namespace {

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
    for (const ImageCodec& format : ImageFile::Codecs())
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
    for (const ImageCodec& format : ImageFile::Codecs())
    {
        if (extension.CmpNoCase(format.extension) == 0)
            return format.type;
    }
    return wxBITMAP_TYPE_XPM;
}
