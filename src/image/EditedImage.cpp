#include "image/EditedImage.h"

#include "formats/ImageFile.h"
#include "formats/ImageFormats.h"
#include "formats/ImagePixels.h"

#include <cstring>

using ImageFormats::TRANSPARENT_BLUE;
using ImageFormats::TRANSPARENT_GREEN;
using ImageFormats::TRANSPARENT_RED;

bool EditedImage::Load(const wxString& fileName, wxBitmapType type)
{
    // Read aside, so that a file that fails halfway leaves the image as it was
    // rather than half decoded.
    wxImage loaded;
    FileRecord record;
    if (!ImageFile::Read(loaded, fileName, type, &record))
        return false;
    m_image = loaded;
    m_fileRecord = std::move(record);
    m_modified = false;
    return true;
}

bool EditedImage::Save(const wxString& fileName, wxBitmapType type)
{
    if (!HasImage())
        return false;
    ApplyMaskColour();
    if (!ImageFile::Write(m_image, fileName, type, &m_fileRecord))
        return false;
    m_modified = false;
    return true;
}

void EditedImage::NewBlank(int width, int height)
{
    m_image = wxImage();
    m_fileRecord = FileRecord();
    if (width > 0 && height > 0)
    {
        m_image.Create(width, height, false);
        std::memset(m_image.GetData(), 255, ImagePixels::Count(m_image) * 3);
    }
    m_modified = false;
}

bool EditedImage::Resize(const wxSize& size)
{
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return false;
    if (m_image.IsOk())
    {
        ApplyMaskColour();
        m_image.Resize(size, wxPoint(0, 0), -1, -1, -1);
    }
    else
    {
        // After a failed load there is nothing to keep: every cell of the new size is transparent.
        m_image.Create(size, false);
        m_image.SetRGB(wxRect(size), TRANSPARENT_RED, TRANSPARENT_GREEN, TRANSPARENT_BLUE);
        ApplyMaskColour();
    }
    // The low bytes follow the pixels they belong to; new cells have none.
    m_fileRecord.png.lowBytes.Resize(size.GetWidth(), size.GetHeight());
    return true;
}

bool EditedImage::PaintCell(int x, int y, const wxColour& colour)
{
    if (!HasImage() || x < 0 || y < 0 || x >= m_image.GetWidth() || y >= m_image.GetHeight())
        return false;
    const std::size_t cell = static_cast<std::size_t>(y) * m_image.GetWidth() + x;
    const ImagePixels::Rgba before = ImagePixels::RgbaView(m_image)[cell];
    m_image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
    // A kept alpha channel must not hide what was painted: the cell is opaque,
    // or transparent when painted with the transparent colour.
    if (m_image.HasAlpha())
    {
        const bool transparent = ImagePixels::IsTransparentColour(colour);
        m_image.SetAlpha(x, y, transparent ? wxIMAGE_ALPHA_TRANSPARENT : wxIMAGE_ALPHA_OPAQUE);
    }
    // A cell that takes a new value is written as that value: the low bytes of
    // a 16-bit file's samples were those of the old one.
    if (ImagePixels::RgbaView(m_image)[cell] != before)
        m_fileRecord.png.lowBytes.Repaint(cell);
    m_modified = true;
    return true;
}

bool EditedImage::HasImage() const
{
    return m_image.IsOk() && m_image.GetWidth() > 0 && m_image.GetHeight() > 0;
}

bool EditedImage::HasPartialAlpha() const
{
    return ImageFile::HasPartialAlpha(m_image);
}

void EditedImage::ApplyMaskColour()
{
    m_image.SetMaskColour(TRANSPARENT_RED, TRANSPARENT_GREEN, TRANSPARENT_BLUE);
}
