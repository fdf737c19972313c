/*
 * Writes and reads the files the tests compare, renders drawing code to an image and lets a test
 * run without root's rights. AsNobody changes only the effective ids, so its destructor can change
 * them back. GiveToNobody acts only while the process is root, so it has to be called before an
 * AsNobody begins.
 */
#include "Fixtures.h"

#include "support/FileBytes.h"

#include <wx/dcmemory.h>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>

#include <algorithm>
#include <unistd.h>

void WriteImage(const wxImage& image, const wxString& path, wxBitmapType type)
{
    // Setting the mask gives the copy its own data, so the caller's image stays unmasked.
    wxImage copy = image;
    copy.SetMaskColour(255, 0, 255);
    ASSERT_TRUE(copy.SaveFile(path, type)) << path;
}

namespace {

const uid_t NOBODY = 65534;
const gid_t NOGROUP = 65534;

} // namespace

AsNobody::AsNobody()
{
    if (geteuid() != 0)
    {
        m_active = true;
        return;
    }
    // The group goes first: once the user is not root, changing it is refused.
    m_switched = setegid(NOGROUP) == 0 && seteuid(NOBODY) == 0;
    m_active = m_switched;
}

AsNobody::~AsNobody()
{
    if (m_switched)
    {
        // The saved user is still root, so the way back is open.
        EXPECT_EQ(seteuid(0), 0);
        EXPECT_EQ(setegid(0), 0);
    }
}

void GiveToNobody(const wxString& path)
{
    if (geteuid() == 0)
    {
        EXPECT_EQ(chown(path.utf8_str(), NOBODY, NOGROUP), 0) << path;
    }
}

bool IsBlankDocument(const wxImage& image)
{
    if (!image.IsOk() || image.GetSize() != wxSize(24, 24) || image.HasAlpha())
        return false;
    const unsigned char* data = image.GetData();
    return std::all_of(data, data + 24 * 24 * 3, [](unsigned char byte) { return byte == 255; });
}

wxString ReadBytes(const wxString& path)
{
    const Bytes bytes = ReadFile(path);
    // Latin-1 maps each byte to one character, and the explicit size keeps zero bytes.
    return wxString(reinterpret_cast<const char*>(bytes.data()), wxConvISO8859_1, bytes.size());
}

wxImage RenderToImage(const wxSize& size, const wxColour& background, const std::function<void(wxDC&)>& draw,
                      int scale)
{
    wxBitmap bitmap;
    bitmap.CreateWithDIPSize(size, scale, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}
