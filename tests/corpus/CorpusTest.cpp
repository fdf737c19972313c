// Image files from elsewhere (Debian's packages of PngSuite, Go's image test
// data, gdk-pixbuf's must-fail and randomly modified files, fvwm's icons):
// each one opens, then saves and reopens unchanged in its own format, or gives
// the one open error and changes nothing.
#include "Fixtures.h"
#include "Independent.h"
#include "Session.h"

#include "canvas/ImageCanvas.h"
#include "canvas/formats/ImageFile.h"
#include "canvas/formats/ImageFormats.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <iostream>

namespace {

const char* const OPEN_ERROR = "Error loading xpm image.";
const char* const ALPHA_NOTICE = "Image has alpha support!";

std::vector<wxString> CorpusFiles()
{
    wxArrayString all;
    wxDir::GetAllFiles(PIXWELL_BUILD_DIR "/corpus/tree", &all);
    std::vector<wxString> files;
    for (const wxString& path : all)
    {
        const wxString ext = wxFileName(path).GetExt().Lower();
        if (ext == "png" || ext == "bmp" || ext == "xpm" || ext == "jpg")
            files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

void ExpectSameImage(const wxImage& a, const wxImage& b)
{
    ASSERT_EQ(a.GetSize(), b.GetSize());
    ASSERT_EQ(0, memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3));
    ASSERT_EQ(a.HasAlpha(), b.HasAlpha());
    if (a.HasAlpha())
    {
        ASSERT_EQ(0, memcmp(a.GetAlpha(), b.GetAlpha(), static_cast<size_t>(a.GetWidth()) * a.GetHeight()));
    }
}

/// What the program wrote, as another decoder reads it, is what the canvas holds.
void ExpectIndependentReadAgrees(const wxImage& image, const wxString& path, bool keepsTransparency)
{
    const auto seen = ReadWithImageMagick(path);
    ASSERT_EQ(seen.size(), static_cast<size_t>(image.GetWidth()) * image.GetHeight());
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const wxColour c = PixelOf(image, x, y);
            const Rgba got = seen.at({x, y});
            if (keepsTransparency && c == wxColour(255, 0, 255) && !image.HasAlpha())
            {
                ASSERT_EQ(got.a, 0) << x << "," << y;
                continue;
            }
            const int alpha = image.HasAlpha() && keepsTransparency ? image.GetAlpha(x, y) : 255;
            ASSERT_EQ(got.a, alpha) << x << "," << y;
            if (alpha != 0)
            {
                ASSERT_EQ(got, (Rgba{c.Red(), c.Green(), c.Blue(), alpha})) << x << "," << y;
            }
        }
    }
}

using CorpusTest = GuiTest;

} // namespace

TEST_F(CorpusTest, EveryFileOpensAndRoundTripsOrFailsWithOneMessage)
{
    const std::vector<wxString> files = CorpusFiles();
    ASSERT_GT(files.size(), 400u) << "the corpus was not fetched";
    TempDir dir;
    Session session;
    MainFrame* frame = session.Frame();
    ImageCanvas* canvas = frame->m_canvas;
    int opened = 0;
    int refused = 0;
    for (const wxString& path : files)
    {
        SCOPED_TRACE(path.utf8_string());
        const int recentBefore = frame->m_recentCount;
        const wxString headBefore = frame->m_recentFiles[0];
        std::vector<wxString> messages;
        frame->ShowBlankImage(MainFrame::BLANK_IMAGE_SIZE);
        {
            DialogScript script;
            script.Expect(RecordMessage(&messages).Optional());
            script.Expect(RecordMessage(&messages).Optional());
            frame->OpenDocument(path);
        }
        if (frame->m_fileName.empty())
        {
            ++refused;
            EXPECT_EQ(messages, std::vector<wxString>{OPEN_ERROR});
            EXPECT_EQ(frame->m_recentCount, recentBefore);
            EXPECT_EQ(frame->m_recentFiles[0], headBefore);
            EXPECT_TRUE(IsBlankDocument(canvas->GetImage())) << "a refused file shows in part";
            continue;
        }
        ++opened;
        EXPECT_TRUE(messages.empty() || messages == std::vector<wxString>{ALPHA_NOTICE});
        EXPECT_EQ(frame->m_recentFiles[0], path);

        const wxBitmapType type = ImageTypeFromExtension(path);
        const wxString copy = dir.Path("copy." + wxFileName(path).GetExt());
        ASSERT_TRUE(canvas->SaveImageFile(copy, type));
        wxImage again;
        ASSERT_TRUE(ImageFile::Read(again, copy, type));
        ExpectSameImage(canvas->GetImage(), again);
        // ImageMagick's own policy refuses sides beyond 16 000 pixels.
        if (again.GetWidth() <= 16000 && again.GetHeight() <= 16000)
            ExpectIndependentReadAgrees(canvas->GetImage(), copy,
                                        type != wxBITMAP_TYPE_BMP || canvas->GetImage().HasAlpha());
    }
    std::cout << "corpus: " << files.size() << " files, " << opened << " opened, " << refused << " refused\n";
}
