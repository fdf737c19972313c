#include "image/EditedImage.h"

#include "formats/ImageFile.h"
#include "formats/ImageFormats.h"
#include "formats/ImagePixels.h"

#include <cstdint>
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
    NoteLowBytesOwner();
    m_modified = false;
    return true;
}

bool EditedImage::Save(const wxString& fileName, wxBitmapType type)
{
    ForgetStrayLowBytes();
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
    ForgetStrayLowBytes();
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
    m_fileRecord.pngLowBytes.Resize(size.GetWidth(), size.GetHeight());
    NoteLowBytesOwner();
    return true;
}

bool EditedImage::PaintCell(int x, int y, const wxColour& colour)
{
    if (!HasImage() || x < 0 || y < 0 || x >= m_image.GetWidth() || y >= m_image.GetHeight())
        return false;
    const std::size_t cell = static_cast<std::size_t>(y) * m_image.GetWidth() + x;
    const std::uint32_t before = CellValue(ImagePixels::RgbaView(m_image), cell);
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
    const std::uint32_t after = CellValue(ImagePixels::RgbaView(m_image), cell);
    if (after != before)
        m_fileRecord.pngLowBytes.Repaint(cell);
    m_lowBytesOwner += CellTerm(cell, after) - CellTerm(cell, before);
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

std::uint32_t EditedImage::CellValue(const ImagePixels::RgbaView& pixels, std::size_t cell)
{
    const ImagePixels::Rgba rgba = pixels[cell];
    return static_cast<std::uint32_t>(rgba[0]) << 24 | rgba[1] << 16 | rgba[2] << 8 | rgba[3];
}

std::uint64_t EditedImage::CellsSum() const
{
    const ImagePixels::RgbaView pixels(m_image);
    std::uint64_t sum = 0;
    for (std::size_t cell = 0; cell < pixels.Count(); ++cell)
        sum += CellTerm(cell, CellValue(pixels, cell));
    return sum;
}

std::uint64_t EditedImage::CellTerm(std::size_t cell, std::uint32_t value)
{
    // A 64-bit mix whose every input bit reaches every output bit: an image
    // changed elsewhere matches the sum only by a chance of 2^-64.
    std::uint64_t mixed = static_cast<std::uint64_t>(cell) << 32 | value;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9u;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBu;
    return mixed ^ (mixed >> 31);
}

void EditedImage::NoteLowBytesOwner()
{
    // Only low bytes of their own can be misapplied; most files have none.
    m_lowBytesOwner = m_fileRecord.pngLowBytes.Holds() ? CellsSum() : 0;
}

void EditedImage::ForgetStrayLowBytes()
{
    if (m_fileRecord.pngLowBytes.Holds() && CellsSum() != m_lowBytesOwner)
        m_fileRecord.pngLowBytes = PngLowBytes();
}

void EditedImage::ApplyMaskColour()
{
    m_image.SetMaskColour(TRANSPARENT_RED, TRANSPARENT_GREEN, TRANSPARENT_BLUE);
}
