#pragma once

#include "formats/ImageFile.h"
#include "formats/ImagePixels.h"

#include <wx/colour.h>
#include <wx/image.h>


/// The image being edited, apart from any window: its pixels, whether they
/// changed since the image was made, loaded or saved, and what its file held
/// besides its pixels, kept for the next save.
class EditedImage
{
public:
    /// Replaces the image from the file; a file that fails leaves it as it was.
    bool Load(const wxString& fileName, wxBitmapType type);
    /// Writes the image; an empty image is never written.
    bool Save(const wxString& fileName, wxBitmapType type);
    /// A white image of that size (none at all for a size that is not positive), unmodified.
    void NewBlank(int width, int height);
    /// Keeps the top-left content; new cells are transparent. False, and no
    /// change, for a size that is not positive.
    bool Resize(const wxSize& size);
    /// Paints one cell; false, and no change, for a cell outside the image.
    bool PaintCell(int x, int y, const wxColour& colour);

    bool HasImage() const;
    /// An alpha channel with values between transparent and opaque, which the view does not show.
    bool HasPartialAlpha() const;
    const wxImage& GetImage() const { return m_image; }
    bool IsModified() const { return m_modified; }

private:
    void ApplyMaskColour();

    wxImage m_image;
    bool m_modified = false;
    FileRecord m_fileRecord;
};
