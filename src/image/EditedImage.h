#pragma once

#include "formats/FileRecord.h"
#include "formats/ImagePixels.h"

#include <wx/colour.h>
#include <wx/image.h>

#include <cstddef>
#include <cstdint>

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
    wxImage& GetImage() { return m_image; }
    const wxImage& GetImage() const { return m_image; }
    bool IsModified() const { return m_modified; }

private:
    /// The cell's red, green, blue and alpha in one number.
    static std::uint32_t CellValue(const ImagePixels::RgbaView& pixels, std::size_t cell);
    /// A sum over the cells, each term mixing a cell's place and value.
    std::uint64_t CellsSum() const;
    static std::uint64_t CellTerm(std::size_t cell, std::uint32_t value);
    /// Notes which cells a 16-bit file's low bytes belong to.
    void NoteLowBytesOwner();
    /// Drops the low bytes when the cells are no longer theirs: changed
    /// through GetImage rather than here.
    void ForgetStrayLowBytes();
    void ApplyMaskColour();

    wxImage m_image;
    bool m_modified = false;
    FileRecord m_fileRecord;
    /// CellsSum of the cells the low bytes belong to, kept up to date by every change made here.
    std::uint64_t m_lowBytesOwner = 0;
};
