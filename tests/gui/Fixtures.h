#pragma once

#include "support/TempDir.h"
#include "support/TestPictures.h"

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/string.h>

#include <functional>

#include <sys/resource.h>

/// Writes an image file through wxImage::SaveFile, with the handlers the
/// program registers, as a file made elsewhere would come.
void WriteImage(const wxImage& image, const wxString& path, wxBitmapType type);

/// Whether the image is the blank document: white, of the size every session starts with.
bool IsBlankDocument(const wxImage& image);

/// A file's bytes, one character each, for comparing a file before and after.
wxString ReadBytes(const wxString& path);

/// What draw puts on a memory bitmap of that size cleared to the background,
/// read back as an image; at a scale above one the bitmap has scale × scale
/// device pixels for each unit of the size, and the image has them all.
wxImage RenderToImage(const wxSize& size, const wxColour& background, const std::function<void(wxDC&)>& draw,
                      int scale = 1);

/// For the rest of the scope the process has the file permissions of the
/// unprivileged user "nobody" when the tests run as root, as in CI: root
/// ignores permissions, so the cases that depend on them would prove nothing.
class AsNobody
{
public:
    AsNobody();
    ~AsNobody();
    /// False when the switch failed; such a case must report itself skipped.
    bool Active() const { return m_active; }

private:
    bool m_switched = false;
    bool m_active = false;
};

/// Makes nobody the owner of the file or folder (when the tests run as root).
void GiveToNobody(const wxString& path);

/// Limits the size of files this process may write, as a full disk would, the
/// way ulimit -f does: SIGXFSZ, which a write past the limit sends, is left as
/// the process has it (at its default it ends the process), so that a write
/// that does not guard against it shows.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved;
};
