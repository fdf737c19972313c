// The XPM files of the corpus against the format's reference reader (libXpm)
// with X11's own colour database: what libXpm reads, Pixwell opens with the
// same colours and the same transparent pixels; what libXpm refuses, Pixwell
// refuses too.
#include "Fixtures.h"
#include "Session.h"

#include "image/EditedImage.h"
#include "formats/ImageFile.h"
#include "support/FileText.h"
#include "support/LibXpm.h"
#include "support/LineDiff.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <iostream>

namespace {

/// What the program writes, the reference reads back with the same pixels.
void ExpectReferenceReadsOurCopy(wxImage& image, const wxString& copy)
{
    ASSERT_TRUE(ImageFile::Write(image, copy, wxBITMAP_TYPE_XPM));
    ExpectLibXpmReads(copy, image);
    EXPECT_EQ(ReadWithLibXpm(copy).otherColour, "") << "colours are written as #RRGGBB or None";
}

using XpmCorpusTest = GuiTest;

} // namespace

TEST_F(XpmCorpusTest, EveryXpmTheReferenceReadsOpensWithX11Colours)
{
    wxArrayString files;
    wxDir::GetAllFiles(PIXWELL_BUILD_DIR "/corpus/tree", &files, "*.xpm");
    ASSERT_GT(files.size(), 316u) << "the corpus was not fetched";
    int same = 0, refusedByBoth = 0;
    TempDir dir;
    for (const wxString& path : files)
    {
        SCOPED_TRACE(path.utf8_string());
        const LibXpmImage ref = ReadWithLibXpm(path);
        wxImage image;
        const bool opened = ImageFile::Read(image, path, wxBITMAP_TYPE_XPM);
        if (!ref.read || !ref.coloursKnown)
        {
            EXPECT_FALSE(opened) << "the reference refuses it";
            refusedByBoth += !opened;
            continue;
        }
        ASSERT_TRUE(opened);
        ASSERT_EQ(image.GetSize(), wxSize(ref.width, ref.height));
        bool identical = true;
        for (int y = 0; y < ref.height && identical; ++y)
        {
            for (int x = 0; x < ref.width && identical; ++x)
            {
                const auto& want = ref.pixels[static_cast<size_t>(y) * ref.width + x];
                const wxColour got = PixelOf(image, x, y);
                identical = got == wxColour(want[0], want[1], want[2]);
                EXPECT_TRUE(identical) << x << "," << y << " is " << got.GetAsString(wxC2S_HTML_SYNTAX) << ", X11 gives "
                                       << (want[3] ? "None" : wxColour(want[0], want[1], want[2]).GetAsString(wxC2S_HTML_SYNTAX));
            }
        }
        same += identical;
        ExpectReferenceReadsOurCopy(image, dir.Path("copy.xpm"));
    }
    std::cout << "xpm corpus: " << files.size() << " files, " << same << " open with the reference's colours, "
              << refusedByBoth << " refused by both\n";
}

// Every XPM that opens saves unchanged byte for byte; with one cell painted a
// new colour it differs in at most three lines (the values line, the colour
// added and the cell's row), and the reference reads it as Pixwell shows it.
TEST_F(XpmCorpusTest, EveryXpmSavesAsItWasAndEditedInItsLinesOnly)
{
    wxArrayString files;
    wxDir::GetAllFiles(PIXWELL_BUILD_DIR "/corpus/tree", &files, "*.xpm");
    ASSERT_GT(files.size(), 316u) << "the corpus was not fetched";
    TempDir dir;
    int opened = 0;
    for (const wxString& path : files)
    {
        SCOPED_TRACE(path.utf8_string());
        EditedImage edited;
        if (!edited.Load(path, wxBITMAP_TYPE_XPM))
            continue;
        ++opened;
        const std::string original = ReadFileText(path);
        const wxString copy = dir.Path(wxFileName(path).GetFullName());
        ASSERT_TRUE(edited.Save(copy, wxBITMAP_TYPE_XPM));
        EXPECT_TRUE(ReadFileText(copy) == original) << "an unchanged save differs";

        const wxImage& image = edited.GetImage();
        ASSERT_TRUE(edited.PaintCell(image.GetWidth() / 2, image.GetHeight() / 2, wxColour(1, 2, 3)));
        ASSERT_TRUE(edited.Save(copy, wxBITMAP_TYPE_XPM));
        const LineDiff diff = DiffLines(original, ReadFileText(copy));
        EXPECT_LE(diff.removed.size(), 2u);
        EXPECT_LE(diff.added.size(), 3u);
        ExpectLibXpmReads(copy, image);
    }
    std::cout << "xpm corpus: " << opened << " files saved unchanged and with one cell painted\n";
}
