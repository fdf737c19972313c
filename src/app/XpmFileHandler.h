#pragma once

#include <wx/imagxpm.h>

/// The toolkit's XPM handler (same name, extension, type and MIME type, same
/// writer) with a reader that follows X11: it opens the XPM files X11 programs
/// open, with X11's colours, and stays within the file's text.
class XpmFileHandler : public wxXPMHandler
{
public:
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;
};
