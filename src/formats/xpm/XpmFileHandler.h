#pragma once

#include <wx/imagxpm.h>

/// The toolkit's XPM handler (same name, extension, type and MIME type) with a
/// reader that follows X11, opening the XPM files X11 programs open with X11's
/// colours and staying within the file's text, and a writer whose files every
/// XPM reader takes.
class XpmFileHandler : public wxXPMHandler
{
public:
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;
    bool SaveFile(wxImage* image, wxOutputStream& stream, bool verbose = true) override;
};
