/*
 * Checks how image files are loaded and saved through the canvas, the main frame and the Save
 * commands, including what the user sees when either fails. Tests write their input into a
 * temporary folder or take it from the fixtures, act on the session, then compare pixels, bytes on
 * disk, title and modified mark. ImageMagick serves as a second reader, so that a mistake shared
 * by the program's own reader and writer still shows. DialogScript lists the message boxes a step
 * must produce, and prompts supplies the answers to file dialogs. Failures are provoked with file
 * permissions, a file size limit, links, damaged files and a replaceable rename function.
 */
#include "Fixtures.h"
#include "FrameAccess.h"
#include "Session.h"

#include "canvas/ImageCanvas.h"
#include "services/AtomicFile.h"
#include "formats/ImageFile.h"
#include "formats/ImageFormats.h"
#include "support/BmpBuilder.h"
#include "support/ImageMagickReading.h"
#include "support/PeakMemory.h"
#include "support/SparsePng.h"
#include "support/ShownImage.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdio>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const long ERROR_BOX = wxOK | wxICON_ERROR;

/// The files of a fixture folder; fails the test when it holds fewer than expected.
wxArrayString FixtureFiles(const char* folder, size_t atLeast)
{
    wxArrayString files;
    wxDir::GetAllFiles(wxString(PIXWELL_SOURCE_DIR "/tests/fixtures/") + folder, &files);
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. The caller still gets the list that was found.
    EXPECT_GE(files.size(), atLeast) << folder;
    return files;
}

class ImageFileTest : public SessionTest
{
protected:
    // GoogleTest builds a new fixture object for each test, so every test has its own folder and
    // can count the files in it.
    TempDir dir;
};

} // namespace

TEST_F(ImageFileTest, PartialAlphaIsKeptButPaintedCellsAreSavedAsPainted)
{
    const wxString path = dir.Path("soft.png");
    wxImage soft(4, 1);
    soft.SetRGB(wxRect(0, 0, 4, 1), 10, 100, 200);
    // Without an argument this creates the alpha channel, which has to exist before single alpha
    // values can be set.
    soft.SetAlpha();
    const unsigned char alphas[] = {0, 128, 255, 40};
    for (int x = 0; x < 4; ++x)
        soft.SetAlpha(x, 0, alphas[x]);
    ASSERT_TRUE(soft.SaveFile(path, wxBITMAP_TYPE_PNG));

    {
        DialogScript script;
        script.Expect(ExpectMessage("Image has alpha support!", "Message", wxOK | wxICON_INFORMATION));
        ASSERT_TRUE(canvas->LoadImageFile(path, wxBITMAP_TYPE_PNG));
    }
    canvas->SetPixel(0, 0, *wxRED);
    // Magenta stands for transparent when painting: this pixel was opaque (255) and is expected in
    // the saved file with alpha 0.
    canvas->SetPixel(2, 0, wxColour(255, 0, 255));
    const wxString out = dir.Path("painted.png");
    ASSERT_TRUE(canvas->SaveImageFile(out, wxBITMAP_TYPE_PNG));
    const auto seen = ReadWithImageMagick(out);
    EXPECT_EQ(seen.at({0, 0}), (Rgba{255, 0, 0, 255})) << "painted over a transparent pixel";
    EXPECT_EQ(seen.at({1, 0}), (Rgba{10, 100, 200, 128})) << "untouched pixels keep their alpha";
    EXPECT_EQ(seen.at({2, 0}).a, 0) << "painted transparent";
    EXPECT_EQ(seen.at({3, 0}), (Rgba{10, 100, 200, 40}));
}

// With bit fields, the fourth byte is alpha when the header's alpha mask says
// so: that channel is real and kept, as in a PNG, also when saved as BMP again.
TEST_F(ImageFileTest, ThirtyTwoBitBmpWithAnAlphaMaskKeepsItsAlpha)
{
    // Under the masks below, the pixel 0x80102030 splits into alpha 0x80, red 0x10, green 0x20 and
    // blue 0x30, and 0xFFFF0000 is opaque red.
    const wxString path = dir.Path("soft.bmp");
    // A 2 × 1 bitmap with a 108-byte header: bit fields, masks for red, green, blue and alpha.
    const std::vector<unsigned char> bmp = BmpBuilder(2, 1, 32, 108)
                                               .Compression(3)
                                               .Masks({0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
                                               .Pixels({0x80102030, 0xFFFF0000})
                                               .Bytes();
    wxFile(path, wxFile::write).Write(bmp.data(), bmp.size());
    {
        DialogScript script;
        script.Expect(ExpectMessage("Image has alpha support!", "Message", wxOK | wxICON_INFORMATION));
        ASSERT_TRUE(canvas->LoadImageFile(path, wxBITMAP_TYPE_BMP));
    }
    const wxImage& image = canvas->GetImage();
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(PixelOf(image, 0, 0), wxColour(0x10, 0x20, 0x30));
    EXPECT_EQ(image.GetAlpha(0, 0), 0x80);
    EXPECT_EQ(PixelOf(image, 1, 0), wxColour(0xFF, 0, 0));
    EXPECT_EQ(image.GetAlpha(1, 0), 0xFF);

    canvas->SetPixel(1, 0, wxColour(0, 0, 200));
    const wxString out = dir.Path("again.bmp");
    ASSERT_TRUE(canvas->SaveImageFile(out, wxBITMAP_TYPE_BMP));
    const auto seen = ReadWithImageMagick(out);
    EXPECT_EQ(seen.at({0, 0}), (Rgba{0x10, 0x20, 0x30, 0x80})) << "untouched, with its alpha";
    EXPECT_EQ(seen.at({1, 0}), (Rgba{0, 0, 200, 255})) << "painted, opaque";
    // Reads the saved file with the program's own reader too, so alpha has to survive a full round
    // trip and not just be visible to ImageMagick.
    wxImage back;
    ASSERT_TRUE(ImageFile::Read(back, out, wxBITMAP_TYPE_BMP));
    ASSERT_TRUE(back.HasAlpha());
    EXPECT_EQ(back.GetAlpha(0, 0), 0x80);
}

// The bit fields Windows writes (5-6-5 after the 40-byte header, with or
// without a colour table before the pixels, and 32 bits) read as ImageMagick
// reads them, every level of every field, and without alpha.
TEST_F(ImageFileTest, BitFieldBmpsReadAsImageMagickReadsThem)
{
    // Five bits of red, six of green and five of blue, from the top bit down.
    const std::vector<std::uint32_t> masks565 = {0xF800, 0x07E0, 0x001F};
    std::vector<std::uint32_t> pixels565, pixels32;
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 64; ++x)
        {
            // Green runs through all 64 levels as x grows, blue counts down through its 32, and
            // red is shifted by 7 in the second row so the fields do not move together. For x =
            // 40, y = 1 the fields are red 15, green 40 and blue 23, which makes 0x7D17.
            pixels565.push_back(((x + 7 * y) & 31) << 11 | x << 5 | (31 - (x & 31)));
            // Red sits in bits 8 to 15, green in 16 to 23 and blue in 24 to 31, an unusual order
            // that shows whether the masks are obeyed. For x = 10, y = 1 they are 41, 225 and 470
            // % 256 = 214. The lowest byte holds x but belongs to no mask, so it must not turn up
            // as alpha.
            pixels32.push_back((x * 4 + y) << 8 | (255 - x * 3) << 16 | (x * 37 + y * 100) % 256 << 24 | x);
        }
    // These colours must not appear in the result: the file with the table holds the same pixels
    // as the one without, only placed after the table.
    const std::vector<std::array<std::uint8_t, 3>> table = {{9, 9, 9}, {200, 100, 50}, {1, 2, 3}};
    const struct
    {
        const char* name;
        std::vector<unsigned char> bmp;
    } cases[] = {
        {"565.bmp", BmpBuilder(64, 2, 16).Compression(3).Masks(masks565).Pixels(pixels565).Bytes()},
        {"565-with-table.bmp",
         BmpBuilder(64, 2, 16).Compression(3).Masks(masks565).Table(table).Pixels(pixels565).Bytes()},
        {"32-bit-fields.bmp",
         BmpBuilder(64, 2, 32).Compression(3).Masks({0xFF00, 0xFF0000, 0xFF000000}).Pixels(pixels32).Bytes()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = dir.Path(c.name);
        wxFile(path, wxFile::write).Write(c.bmp.data(), c.bmp.size());
        wxImage image;
        ASSERT_TRUE(ImageFile::Read(image, path, wxBITMAP_TYPE_BMP));
        ASSERT_EQ(image.GetSize(), wxSize(64, 2));
        EXPECT_FALSE(image.HasAlpha());
        const auto seen = ReadWithImageMagick(path);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 64; ++x)
            {
                // ImageMagick's alpha of a 32-bit file without an alpha field is
                // not the file's, and these have none.
                const wxColour c = PixelOf(image, x, y);
                const Rgba other = seen.at({x, y});
                ASSERT_EQ((Rgba{other.r, other.g, other.b, 255}), (Rgba{c.Red(), c.Green(), c.Blue(), 255}))
                    << x << "," << y;
            }
    }
}

TEST_F(ImageFileTest, AFailedWriteLeavesTheOldFileAsItWas)
{
    const wxString path = dir.Path("precious.png");
    wxImage big(300, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            big.SetRGB(x, y, x, y, x ^ y);
    WriteImage(EveryKindOfPixel(), path, wxBITMAP_TYPE_PNG);
    // Mode 0640 is set on purpose, so that the last check can tell kept permissions from those a
    // new file would get.
    chmod(path.utf8_str(), 0640);
    const wxString before = ReadBytes(path);

    frame->OpenDocument(path);
    // Changes the picture but not the document's path, so Save below writes the large image over
    // the small file.
    ShowImage(*canvas, big);
    canvas->SetPixel(0, 0, *wxRED);
    {
        CountingLog log;
        DialogScript script;
        script.Expect(ExpectMessage("Error saving image.", "Pixwell", ERROR_BOX));
        // Declared last and therefore destroyed first, so the limit covers the save and is gone
        // before the script and the log end.
        FileSizeLimit fullDisk(2000);
        session->Command(ID_SAVE);
        EXPECT_EQ(log.count, 0);
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(canvas->IsModified());
    EXPECT_EQ(frame->GetTitle(), path + "* - Pixwell");
    wxArrayString leftovers;
    // The one file is the document itself. The default flags of GetAllFiles include hidden files
    // and subfolders, so a leftover with a dot name would count.
    EXPECT_EQ(wxDir::GetAllFiles(dir.Path(""), &leftovers), 1u) << "no temporary file is left behind";

    // The same command without the limit: the failed save must have left the document in a state
    // that can simply be saved again.
    session->Command(ID_SAVE);
    EXPECT_FALSE(canvas->IsModified());
    struct stat info;
    ASSERT_EQ(stat(path.utf8_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the file keeps its permissions";
    EXPECT_EQ(PixelOf(wxImage(path), 299, 299), wxColour(43, 43, 0));
}

TEST_F(ImageFileTest, UnwritablePlacesReportAndKeepTheMark)
{
    const wxString readOnlyDir = dir.Path("locked");
    wxMkdir(readOnlyDir, 0555);
    const wxString readOnlyFile = dir.Path("locked.png");
    WriteImage(EveryKindOfPixel(), readOnlyFile, wxBITMAP_TYPE_PNG);
    chmod(readOnlyFile.utf8_str(), 0444);
    // A shared folder like /tmp: another user's files there cannot be replaced,
    // not even one whose permissions let everybody write it.
    const wxString sticky = dir.Path("shared");
    wxMkdir(sticky, 0777);
    // The mode given to mkdir is reduced by the umask, so the sticky bit and the write bits for
    // everybody are set separately.
    chmod(sticky.utf8_str(), 01777);
    const wxString theirs = sticky + "/theirs.png";
    const wxString open = sticky + "/open.png";
    for (const wxString& path : {theirs, open})
        WriteImage(EveryKindOfPixel(), path, wxBITMAP_TYPE_PNG);
    chmod(open.utf8_str(), 0666);
    // The sticky folder and its two files are left out and stay with the user running the test. To
    // the user nobody they are therefore another user's files. The read-only file lies in a folder
    // that nobody owns, so there it is the file's own mode that has to cause the refusal.
    for (const wxString& path : {dir.Path(""), readOnlyDir, readOnlyFile})
        GiveToNobody(path);
    const wxString before = ReadBytes(readOnlyFile);

    canvas->SetPixel(0, 0, *wxRED);
    {
        AsNobody nobody;
        // Root passes the permission checks these cases depend on, so the saves could succeed
        // without the switch to another user. GTEST_SKIP returns from the test at once.
        if (!nobody.Active())
            GTEST_SKIP() << "cannot drop to the user nobody";
        // Save As takes the path even when the save fails, and a later Save
        // tries it again without asking; a folder is only ever a document's path.
        const struct
        {
            wxString target;
            bool saveAs;
        } cases[] = {{dir.Path("no/such/dir/x.png"), true}, {dir.Path(""), false}, {readOnlyDir + "/x.xpm", true},
                     {readOnlyFile, true}, {theirs, true}, {open, false}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.target.utf8_string());
            // Taken before the commands, so the check below sees just this round's dialogs: one
            // for Save As and none for the Save after it.
            const int dialogs = prompts.fileDialogs;
            if (c.saveAs)
            {
                DialogScript script;
                script.Expect(ExpectMessage("Error saving image.", "Pixwell", ERROR_BOX));
                prompts.files.push_back({wxID_OK, c.target});
                session->Command(ID_SAVE_AS);
            }
            else
            {
                // Puts the path into the frame directly, so Save meets a target that was not
                // chosen in a dialog.
                FrameAccess::SetFileName(frame, c.target);
            }
            {
                DialogScript script;
                script.Expect(ExpectMessage("Error saving image.", "Pixwell", ERROR_BOX));
                session->Command(ID_SAVE);
            }
            EXPECT_EQ(prompts.fileDialogs, dialogs + (c.saveAs ? 1 : 0)) << "Save asks for no path";
            EXPECT_EQ(frame->GetFileName(), c.target);
            EXPECT_TRUE(canvas->IsModified());
            EXPECT_EQ(frame->GetTitle(), c.target + "* - Pixwell");
        }
    }
    // One copy of the bytes serves all three comparisons, because the files were written from the
    // same image in the same format.
    EXPECT_EQ(ReadBytes(readOnlyFile), before);
    EXPECT_EQ(ReadBytes(theirs), before);
    EXPECT_EQ(ReadBytes(open), before);
    wxArrayString files;
    // The three are locked.png, theirs.png and open.png. wxDIR_DIRS makes the search enter the
    // subfolders, where a leftover of a refused save could lie.
    EXPECT_EQ(wxDir::GetAllFiles(dir.Path(""), &files, "", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN), 3u)
        << "no temporary file is left behind";
    chmod(readOnlyDir.utf8_str(), 0755);
}

namespace {

// Has the signature of renameat and touches no file, so the target and the finished temporary file
// are both still there when the save has to clean up. errno is set as a real failing call would.
int FailingRename(int, const char*, int, const char*)
{
    errno = EIO;
    return -1;
}

// Filled by RenameNotingTheTarget and compared by the test after the save. A plain function
// pointer can carry no state, hence the global.
wxString s_targetAtRename;

/// The path of a name in a folder the program holds open.
wxString InFolder(int folder, const char* name)
{
    // On Linux /proc/self/fd/N leads to whatever descriptor N has open, which turns a folder
    // handle and a name into a path that ReadBytes can take.
    return wxString::Format("/proc/self/fd/%d/%s", folder, name);
}

int RenameNotingTheTarget(int fromFolder, const char* from, int toFolder, const char* to)
{
    // Has to come before renameat, after which the name already belongs to the new file.
    s_targetAtRename = ReadBytes(InFolder(toFolder, to));
    return renameat(fromFolder, from, toFolder, to);
}

// Must be set before a save runs with RenameAfterMovingTheFolder, which reads the folder to move
// from here.
wxString s_folderToMove;

/// The folder is renamed while the new file is in it, and the rename fails.
int RenameAfterMovingTheFolder(int, const char*, int, const char*)
{
    // Moves the folder with the C library, not through the replaced function. From then on the old
    // path leads nowhere, and the new file can be reached only by the folder's new name or an open
    // handle. errno is set afterwards, since this call may change it.
    std::rename(s_folderToMove.fn_str(), (s_folderToMove + "-moved").fn_str());
    errno = ENOENT;
    return -1;
}

/// Puts a rename of the test's in place for the scope.
class RenameReplaced
{
public:
    // The replacement applies to the whole program. Scopes must not be nested, because the
    // destructor sets a null function and not the one that was in place before.
    explicit RenameReplaced(AtomicFile::RenameFunction rename) { AtomicFile::SetRenameFunction(rename); }
    ~RenameReplaced() { AtomicFile::SetRenameFunction(nullptr); }
};

} // namespace

TEST_F(ImageFileTest, TheOldFileStaysWholeUntilTheNewOneReplacesIt)
{
    const wxString path = dir.Path("art.png");
    WriteImage(EveryKindOfPixel(), path, wxBITMAP_TYPE_PNG);
    const wxString before = ReadBytes(path);
    frame->OpenDocument(path);
    canvas->SetPixel(1, 1, *wxRED);
    {
        RenameReplaced failing(FailingRename);
        DialogScript script;
        script.Expect(ExpectMessage("Error saving image.", "Pixwell", ERROR_BOX));
        session->Command(ID_SAVE);
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(frame->GetTitle(), path + "* - Pixwell");
    wxArrayString files;
    // Just art.png. The hidden flag matters because temporary names here start with a dot.
    EXPECT_EQ(wxDir::GetAllFiles(dir.Path(""), &files, "", wxDIR_FILES | wxDIR_HIDDEN), 1u) << "no temporary file is left";
    {
        // This rename really replaces the file, so the save succeeds while the old content is
        // recorded at the last moment before the swap.
        RenameReplaced noting(RenameNotingTheTarget);
        session->Command(ID_SAVE);
    }
    EXPECT_EQ(s_targetAtRename, before) << "the old file is whole at the moment the new one replaces it";
    EXPECT_EQ(PixelOf(wxImage(path), 1, 1), *wxRED);
    EXPECT_EQ(frame->GetTitle(), path + " - Pixwell");
}

// A folder renamed during a save keeps no new file: it is removed where it is.
TEST_F(ImageFileTest, AFolderRenamedDuringASaveKeepsNoNewFile)
{
    s_folderToMove = dir.Path("pictures");
    ASSERT_TRUE(wxMkdir(s_folderToMove));
    const wxString path = s_folderToMove + "/art.png";
    canvas->SetPixel(1, 1, *wxRED);
    {
        RenameReplaced moving(RenameAfterMovingTheFolder);
        DialogScript script;
        script.Expect(ExpectMessage("Error saving image.", "Pixwell", ERROR_BOX));
        prompts.files.push_back({wxID_OK, path});
        session->Command(ID_SAVE_AS);
    }
    wxArrayString files;
    // The search enters "pictures-moved" as well, so a new file that travelled with its folder
    // would be counted. Nothing else was ever written here, hence zero.
    EXPECT_EQ(wxDir::GetAllFiles(dir.Path(""), &files, "", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN), 0u)
        << "no temporary file is left";
}

// Saving through a symbolic link writes the file it points to, or makes it
// when it is missing in a folder that exists; the link stays as it was. A
// loop, or a link into a missing folder, fails and is left alone.
TEST_F(ImageFileTest, SavingThroughALinkWritesTheFileItPointsTo)
{
    const wxString real = dir.Path("real.png");
    WriteImage(EveryKindOfPixel(), real, wxBITMAP_TYPE_PNG);
    chmod(real.utf8_str(), 0640);
    const struct
    {
        // The text in linkTo is relative to the link's own folder. A null written means that the
        // save has to fail, and mode is then not looked at.
        const char* link;
        const char* linkTo;
        const char* written;
        mode_t mode;
    } cases[] = {
        {"link.png", "real.png", "real.png", 0640},
        {"dangling.png", "sub/new.png", "sub/new.png", 0644},
        {"chain.png", "dangling.png", "sub/new.png", 0644},
        {"loop.png", "loop.png", nullptr, 0},
        {"a.png", "b.png", nullptr, 0},
        {"b.png", "a.png", nullptr, 0},
        {"nowhere.png", "missing/new.png", nullptr, 0},
    };
    ASSERT_TRUE(wxMkdir(dir.Path("sub")));
    // Fixes the permissions a new file gets: 0666 without the bits of 022 is 0644, the mode
    // expected for sub/new.png. The existing real.png keeps its 0640 instead. The former mask is
    // put back after the loop.
    const mode_t mask = umask(022);
    // All links are made before any save, because some lead to others: a.png and b.png form a loop
    // only once both exist, and chain.png goes through dangling.png.
    for (const auto& c : cases)
        ASSERT_EQ(symlink(c.linkTo, dir.Path(c.link).utf8_str()), 0);
    unsigned char red = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.link);
        const wxString link = dir.Path(c.link);
        // Each case gets its own red, from 30 up to 210 for the seventh. That shows which save
        // wrote a file: dangling.png puts 60 into sub/new.png, and chain.png must replace it with
        // 90.
        const wxColour painted(red += 30, 0, 0);
        canvas->SetPixel(0, 0, painted);
        DialogScript script;
        if (!c.written)
            script.Expect(ExpectMessage("Error saving image.", "Pixwell", ERROR_BOX));
        prompts.files.push_back({wxID_OK, link});
        session->Command(ID_SAVE_AS);
        EXPECT_EQ(canvas->IsModified(), c.written == nullptr);
        char linkText[256] = {};
        // readlink fails on anything but a link, so this would catch a save that put a regular
        // file in the link's place. It adds no terminator, which is why one byte of the zeroed
        // buffer is held back.
        ASSERT_GT(readlink(link.utf8_str(), linkText, sizeof linkText - 1), 0) << "the link stays a link";
        EXPECT_STREQ(linkText, c.linkTo);
        if (c.written)
        {
            const wxString written = dir.Path(c.written);
            EXPECT_EQ(PixelOf(wxImage(written), 0, 0), painted);
            struct stat info;
            ASSERT_EQ(stat(written.utf8_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, c.mode);
        }
    }
    umask(mask);
    wxArrayString temporaries;
    EXPECT_EQ(wxDir::GetAllFiles(dir.Path(""), &temporaries, ".pixwell-*", wxDIR_FILES | wxDIR_HIDDEN), 0u)
        << "no temporary file is left";
}

TEST_F(ImageFileTest, OddFileNamesWork)
{
    // FromUTF8 decodes the name explicitly, so it does not depend on the locale the test runs in.
    const wxString path = dir.Path(wxString::FromUTF8("a name with spaces and Ünïcödé.png"));
    ShowImage(*canvas, EveryKindOfPixel());
    ASSERT_TRUE(canvas->SaveImageFile(path, wxBITMAP_TYPE_PNG));
    frame->OpenDocument(path);
    EXPECT_EQ(frame->GetFileName(), path);
    EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(9, 7));
}

// Whatever makes a file unreadable, the user sees one message and nothing is
// logged; the document becomes the untitled one, and the recent list stays.
TEST_F(ImageFileTest, UnreadableFilesFailWithOneMessage)
{
    const wxString known = dir.Path("known.xpm");
    WriteImage(EveryKindOfPixel(), known, wxBITMAP_TYPE_XPM);
    const wxString jpeg = dir.Path("photo.jpg");
    ASSERT_TRUE(wxImage(8, 8).SaveFile(jpeg, wxBITMAP_TYPE_JPEG));
    const wxString empty = dir.Path("empty.xpm");
    // The temporary object creates the file and closes it at the end of the statement, leaving it
    // with zero bytes.
    wxFile(empty, wxFile::write);
    const wxString truncated = dir.Path("truncated.png");
    WriteImage(EveryKindOfPixel(), dir.Path("whole.png"), wxBITMAP_TYPE_PNG);
    const wxString whole = ReadBytes(dir.Path("whole.png"));
    // ISO 8859-1 writes each character up to 255 as one byte, so the first half of the PNG goes
    // out unchanged where UTF-8 would expand the bytes above 127.
    wxFile(truncated, wxFile::write).Write(whole.Left(whole.length() / 2), wxConvISO8859_1);
    const wxString noRead = dir.Path("secret.bmp");
    WriteImage(EveryKindOfPixel(), noRead, wxBITMAP_TYPE_BMP);
    chmod(noRead.utf8_str(), 0);
    // Done before the change of user, and the one successful open in this test: it makes the
    // single recent entry that each failure below must leave alone.
    frame->OpenDocument(known);

    AsNobody nobody;
    if (!nobody.Active())
        GTEST_SKIP() << "cannot drop to the user nobody";
    // The last two are a folder and a path that treats a regular file as a folder. The JPEG is a
    // valid image, but of a kind the program does not open.
    const wxString unreadable[] = {jpeg, empty, truncated, noRead, dir.Path("missing.png"), dir.Path(""), known + "/x"};
    for (const wxString& path : unreadable)
    {
        SCOPED_TRACE(path.utf8_string());
        // As after Close: a failed open leaves the blank document, never part of the file.
        frame->ShowBlankImage(MainFrame::BLANK_IMAGE_SIZE);
        CountingLog log;
        {
            DialogScript script;
            script.Expect(ExpectMessage("Error loading xpm image.", "Pixwell", ERROR_BOX));
            frame->OpenDocument(path);
        }
        EXPECT_EQ(log.count, 0);
        EXPECT_TRUE(frame->GetFileName().empty());
        EXPECT_TRUE(frame->GetTitle().StartsWith("Untitled"));
        EXPECT_EQ(frame->GetRecentList().GetCount(), 1);
        EXPECT_EQ(frame->GetRecentList().GetEntry(0), known);
        EXPECT_TRUE(IsBlankDocument(canvas->GetImage()));
        // What a failed load leaves can still be edited.
        canvas->SetPixel(0, 0, *wxRED);
        canvas->ResizeImage(wxSize(3, 3));
    }
}

TEST_F(ImageFileTest, PixelsPastAShortPaletteComeOutBlack)
{
    // 4 × 2, 8 bits a pixel, a palette of two entries and indices 0, 1, 200, 255.
    DialogScript noMessages;
    ASSERT_TRUE(canvas->LoadImageFile(PIXWELL_SOURCE_DIR "/tests/fixtures/short-palette.bmp", wxBITMAP_TYPE_BMP));
    const wxImage& image = canvas->GetImage();
    ASSERT_EQ(image.GetSize(), wxSize(4, 2));
    EXPECT_EQ(PixelOf(image, 0, 0), wxColour(255, 0, 0));
    EXPECT_EQ(PixelOf(image, 1, 0), wxColour(0, 255, 0));
    // Indices 200 and 255 lie beyond the two palette entries. They must give black and still let
    // the file open, with no message.
    EXPECT_EQ(PixelOf(image, 2, 0), *wxBLACK);
    EXPECT_EQ(PixelOf(image, 3, 1), *wxBLACK);
}

TEST_F(ImageFileTest, HostileFilesGiveOnlyTheLoadErrorAndCostNoMemory)
{
    wxArrayString hostile = FixtureFiles("hostile", 12);
    // Files too large to keep with the sources are made here.
    hostile.push_back(dir.Path("chunk-over-the-cap.png"));
    // 65 shifted left by 20 is 65 MiB, declared as the length of one text chunk.
    WriteSparsePng(hostile.back(), {{"tEXt", 65u << 20}});
    hostile.push_back(dir.Path("chunks-over-the-cap.png"));
    // Each chunk is smaller than the single one above, but together they reach 80 MiB, so this
    // tests the sum and not one length.
    WriteSparsePng(hostile.back(), {{"tEXt", 40u << 20}, {"tEXt", 40u << 20}});
    for (const wxString& path : hostile)
    {
        SCOPED_TRACE(path.utf8_string());
        frame->ShowBlankImage(MainFrame::BLANK_IMAGE_SIZE);
        // Starts after the blank image is in place, so the growth measured belongs to the attempt
        // to open the file. The limit of 4096 kB is far below the 65 and 80 MiB the large files
        // declare.
        const PeakMemory peak;
        CountingLog log;
        {
            DialogScript script;
            script.Expect(ExpectMessage("Error loading xpm image.", "Pixwell", ERROR_BOX));
            frame->OpenDocument(path);
        }
        EXPECT_EQ(log.count, 0);
        EXPECT_LT(peak.GrowthKilobytes(), 4096) << "kB taken while refusing the file";
        EXPECT_TRUE(frame->GetFileName().empty());
        EXPECT_TRUE(IsBlankDocument(canvas->GetImage()));
    }
}

TEST_F(ImageFileTest, RunLengthEncodedBmpsOpenWithSkippedPixelsBlack)
{
    // Palette entry i is (150 i, 90 i, 40 i) modulo 256; rows are stored bottom row first.
    const struct
    {
        // The expected colours follow from the formula above. Entry 3 is (450, 270, 120) modulo
        // 256, which is (194, 14, 120), and entry 7 is (1050, 630, 280), which is (26, 118, 24).
        // The point counts y from the top, so y = 2 in a picture three rows high is the row stored
        // first.
        const char* file;
        wxSize size;
        wxPoint at;
        wxColour colour;
    } cases[] = {
        {"rle8-valid.bmp", {8, 3}, {0, 2}, wxColour(150, 90, 40)},
        {"rle8-valid.bmp", {8, 3}, {4, 2}, wxColour(194, 14, 120)},
        {"rle8-valid.bmp", {8, 3}, {7, 2}, wxColour(150, 90, 40)},
        {"rle8-valid.bmp", {8, 3}, {0, 1}, *wxBLACK},
        {"rle8-valid.bmp", {8, 3}, {2, 0}, wxColour(238, 194, 200)},
        {"rle4-valid.bmp", {7, 2}, {1, 1}, wxColour(44, 180, 80)},
        {"rle4-valid.bmp", {7, 2}, {6, 1}, wxColour(238, 194, 200)},
        {"rle4-valid.bmp", {7, 2}, {0, 0}, *wxBLACK},
        {"rle4-valid.bmp", {7, 2}, {6, 0}, wxColour(26, 118, 24)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        DialogScript noMessages;
        ASSERT_TRUE(canvas->LoadImageFile(wxString(PIXWELL_SOURCE_DIR "/tests/fixtures/") + c.file, wxBITMAP_TYPE_BMP));
        ASSERT_EQ(canvas->GetImage().GetSize(), c.size);
        EXPECT_EQ(PixelOf(canvas->GetImage(), c.at.x, c.at.y), c.colour) << c.at.x << "," << c.at.y;
    }
}

// Each file fuzzing found keeps what it does today: it opens, at its size and
// with no message, or it gives the one load error. A change either way is news.
TEST_F(ImageFileTest, FilesFoundByFuzzingKeepTheirOutcome)
{
    const struct
    {
        const char* file;
        bool opens;
        wxSize size;
    } cases[] = {
        {"long-number-in-values.xpm", false, {}},
        {"offset-inside-palette-rle4.bmp", false, {}},
        {"short-core-header.bmp", false, {}},
        {"signed-count-in-values.xpm", true, {1, 1}},
    };
    wxArrayString files = FixtureFiles("fuzzed", std::size(cases));
    // GetAllFiles promises no order, while the files are matched to the cases by index. The table
    // must therefore stay sorted by name, and a new fixture needs its row at the right place.
    files.Sort();
    ASSERT_EQ(files.size(), std::size(cases)) << "every file has its outcome here";
    for (size_t i = 0; i < files.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(c.file);
        ASSERT_EQ(wxFileName(files[i]).GetFullName(), c.file);
        // Every file starts from the blank document, so the blank check after a failure does not
        // depend on what the file before it left.
        frame->ShowBlankImage(MainFrame::BLANK_IMAGE_SIZE);
        {
            DialogScript script;
            if (!c.opens)
                script.Expect(ExpectMessage("Error loading xpm image.", "Pixwell", ERROR_BOX));
            frame->OpenDocument(files[i]);
        }
        // A failed open must leave no path behind, or a later Save would write to the file that
        // could not be read.
        EXPECT_EQ(frame->GetFileName(), c.opens ? files[i] : wxString());
        if (c.opens)
            EXPECT_EQ(canvas->GetImage().GetSize(), c.size);
        else
            EXPECT_TRUE(IsBlankDocument(canvas->GetImage()));
    }
}
