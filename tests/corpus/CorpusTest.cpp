// Image files from elsewhere (Debian's packages of PngSuite, Go's image test
// data, gdk-pixbuf's must-fail and randomly modified files, fvwm's icons):
// each one opens, then saves and reopens unchanged in its own format, or gives
// the one open error and changes nothing.
#include "Fixtures.h"
#include "support/ImageMagickReading.h"
#include "Session.h"

#include "canvas/ImageCanvas.h"
#include "formats/ImageFile.h"
#include "formats/ImageFormats.h"
#include "support/SamePixels.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>

#include <cstdlib>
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

/// A PNG of 16 bits a sample, whose samples two decoders may round apart by one.
bool IsSixteenBitPng(const wxString& path)
{
    wxFile file(path);
    unsigned char header[25] = {};
    return file.Read(header, sizeof header) == sizeof header && header[1] == 'P' && header[24] == 16;
}

/// What the program wrote, as another decoder reads it, is what the canvas
/// holds: for a file written at 16 bits a sample, the samples' high bytes.
void ExpectIndependentReadAgrees(const wxImage& image, const wxString& path, bool keepsTransparency)
{
    const bool sixteenBits = IsSixteenBitPng(path);
    auto seen = ReadWithImageMagick(path, nullptr, sixteenBits ? 16 : 8);
    for (auto& pixel : seen)
    {
        if (sixteenBits)
            pixel.second = Rgba{pixel.second.r >> 8, pixel.second.g >> 8, pixel.second.b >> 8, pixel.second.a >> 8};
    }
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

/// What a decoder other than ours is to be compared with: the reference image
/// the corpus ships beside a file (gdk-pixbuf's "NAME.ref.png", Go's PNG of
/// the same name beside a BMP), else the file itself.
wxString ReferenceOf(const wxString& path)
{
    if (wxFileExists(path + ".ref.png"))
        return path + ".ref.png";
    wxFileName png(path);
    png.SetExt("png");
    if (path.Contains("/testdata/") && wxFileName(path).GetExt().Lower() == "bmp" && png.FileExists())
        return png.GetFullPath();
    return path;
}

/// A 16-bit file saved unchanged keeps every sample of every pixel that
/// shows, as another decoder reads both.
void ExpectSixteenBitSamplesKept(const wxString& original, const wxString& copy)
{
    EXPECT_TRUE(IsSixteenBitPng(copy));
    const auto before = ReadWithImageMagick(original, nullptr, 16);
    const auto after = ReadWithImageMagick(copy, nullptr, 16);
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [at, pixel] : before)
    {
        if (pixel.a != 0)
        {
            ASSERT_EQ(after.at(at), pixel) << at.first << "," << at.second;
        }
    }
}

/// The file as opened reads as another decoder (or the corpus's reference)
/// reads it: a fully transparent pixel matches any other, an opaque magenta
/// may come back as the editor's transparent colour, and samples of 16 bits
/// may be one apart after reduction to 8. False when ImageMagick refuses the
/// file, so that there is no other reading to compare with.
bool ExpectReadAsTheReferenceReads(const wxImage& image, const wxString& path)
{
    bool readable = false;
    const auto seen = ReadWithImageMagick(ReferenceOf(path), &readable);
    if (!readable)
        return false;
    if (seen.size() != static_cast<size_t>(image.GetWidth()) * image.GetHeight())
    {
        ADD_FAILURE() << "not the size of " << ReferenceOf(path);
        return true;
    }
    const int slack = IsSixteenBitPng(path) ? 1 : 0;
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const wxColour c = PixelOf(image, x, y);
            const bool transparentColour = !image.HasAlpha() && c == wxColour(255, 0, 255);
            const Rgba ours{c.Red(), c.Green(), c.Blue(), image.HasAlpha() ? image.GetAlpha(x, y) : transparentColour ? 0 : 255};
            const Rgba theirs = seen.at({x, y});
            if ((ours.a == 0 && theirs.a == 0) || (transparentColour && theirs == Rgba{255, 0, 255, 255}))
                continue;
            const bool close = std::abs(ours.r - theirs.r) <= slack && std::abs(ours.g - theirs.g) <= slack &&
                               std::abs(ours.b - theirs.b) <= slack && std::abs(ours.a - theirs.a) <= slack;
            if (!close)
            {
                ADD_FAILURE() << "at " << x << "," << y << " ours (" << ours.r << "," << ours.g << "," << ours.b << ","
                               << ours.a << "), " << ReferenceOf(path) << " (" << theirs.r << "," << theirs.g << ","
                               << theirs.b << "," << theirs.a << ")";
                return true;
            }
        }
    }
    return true;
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
    ImageCanvas* canvas = frame->GetCanvas();
    int opened = 0;
    int refused = 0;
    int compared = 0;
    std::vector<wxString> refusedElsewhere;
    for (const wxString& path : files)
    {
        SCOPED_TRACE(path.utf8_string());
        const int recentBefore = frame->GetRecentList().GetCount();
        const wxString headBefore = frame->GetRecentList().GetEntry(0);
        std::vector<wxString> messages;
        frame->ShowBlankImage(MainFrame::BLANK_IMAGE_SIZE);
        {
            DialogScript script;
            script.Expect(RecordMessage(&messages).Optional());
            script.Expect(RecordMessage(&messages).Optional());
            frame->OpenDocument(path);
        }
        if (frame->GetFileName().empty())
        {
            ++refused;
            EXPECT_EQ(messages, std::vector<wxString>{OPEN_ERROR});
            EXPECT_EQ(frame->GetRecentList().GetCount(), recentBefore);
            EXPECT_EQ(frame->GetRecentList().GetEntry(0), headBefore);
            EXPECT_TRUE(IsBlankDocument(canvas->GetImage())) << "a refused file shows in part";
            continue;
        }
        ++opened;
        EXPECT_TRUE(messages.empty() || messages == std::vector<wxString>{ALPHA_NOTICE});
        EXPECT_EQ(frame->GetRecentList().GetEntry(0), path);
        // XPM files are compared with libXpm's reading in the XPM corpus test.
        if (ImageTypeFromExtension(path) != wxBITMAP_TYPE_XPM)
        {
            if (ExpectReadAsTheReferenceReads(canvas->GetImage(), path))
                ++compared;
            else
                refusedElsewhere.push_back(path);
        }

        const wxBitmapType type = ImageTypeFromExtension(path);
        const wxString copy = dir.Path("copy." + wxFileName(path).GetExt());
        ASSERT_TRUE(canvas->SaveImageFile(copy, type));
        wxImage again;
        ASSERT_TRUE(ImageFile::Read(again, copy, type));
        EXPECT_TRUE(SamePixels(canvas->GetImage(), again, PixelMatch::Exact)) << "saved and read again";
        // An XPM's copy keeps the file's own text, colour names and layout,
        // which libXpm reads in the XPM corpus test and ImageMagick may not;
        // ImageMagick's own policy refuses sides beyond 16 000 pixels.
        if (type != wxBITMAP_TYPE_XPM && again.GetWidth() <= 16000 && again.GetHeight() <= 16000)
            ExpectIndependentReadAgrees(canvas->GetImage(), copy,
                                        type != wxBITMAP_TYPE_BMP || canvas->GetImage().HasAlpha());
        if (IsSixteenBitPng(path))
            ExpectSixteenBitSamplesKept(path, copy);
    }
    std::cout << "corpus: " << files.size() << " files, " << opened << " opened, " << refused << " refused; "
              << compared << " PNG and BMP files read as ImageMagick or the corpus's reference reads them\n";
    // ImageMagick refuses sides beyond 16 000 pixels and a PNG it finds invalid.
    for (const wxString& path : refusedElsewhere)
        std::cout << "  not compared, ImageMagick refuses it: " << path << "\n";
    EXPECT_GT(compared, 180);
    EXPECT_LT(refusedElsewhere.size(), 5u);
}
