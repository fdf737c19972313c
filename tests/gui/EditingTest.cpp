/*
 * Sends synthetic mouse and key events to the canvas and checks the image, the view settings, the
 * title and, where drawing matters, the pixels on the screen. SetUp waits until the grid's corner
 * is visible, so a test starts from a painted, blank 24 × 24 image at pixel size 10. Image checks
 * read the canvas's own image through Cell, while screen checks go through ShowsSoon, which polls
 * Grab until the colour appears. Window coordinates follow from the view's origin: at that size
 * cell (x, y) starts at (5 + 10x, 30 + 10y).
 */
#include "Fixtures.h"
#include "FrameAccess.h"
#include "Session.h"

#include "app/EditorApp.h"
#include "canvas/ImageCanvas.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <functional>

namespace {

/// What the window shows now, read back from the screen.
wxImage Grab(wxWindow* window)
{
    // The bitmap has the client area's size and origin, so a point in the grabbed image has the
    // same coordinates as in a mouse event.
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC memory(bitmap);
    wxClientDC client(window);
    memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    // The bitmap has to leave the memory DC before it is converted.
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

/// Waits, within bounds, until the window shows what the test looks for: the
/// window system maps and exposes windows in its own time.
bool ShowsSoon(wxWindow* window, const wxPoint& point, const wxColour& colour)
{
    // Ten seconds bound the wait; a colour that shows earlier ends it at once, so only a failing
    // check takes this long.
    const wxLongLong deadline = wxGetLocalTimeMillis() + 10000;
    while (wxGetLocalTimeMillis() < deadline)
    {
        Settle();
        if (PixelOf(Grab(window), point.x, point.y) == colour)
            return true;
        wxMilliSleep(20);
    }
    // The failure names the colour found, which a bare false would not. It is not fatal: a test
    // whose later steps need the picture wraps the call in ASSERT_TRUE.
    ADD_FAILURE() << "the window shows " << PixelOf(Grab(window), point.x, point.y).GetAsString(wxC2S_HTML_SYNTAX);
    return false;
}

class EditingTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The grid's corner: the window is on the screen and painted.
        ASSERT_TRUE(WaitUntilPainted(canvas));
        ASSERT_TRUE(ShowsSoon(canvas, wxPoint(5, 30), *wxBLACK));
    }
    // Presses can leave the button flags false, since the event's type tells which button went
    // down. Motions have no such type, so they must pass the buttons held.
    void Mouse(wxEventType type, int x, int y, bool left = false, bool right = false, bool middle = false)
    {
        SendMouse(canvas, type, wxPoint(x, y), left, right, middle);
    }
    /// Sends a character; true when the canvas let it go on (skipped it).
    bool Key(int code) { return SendKey(canvas, code); }
    // Asks the canvas for its settings on each call, so a value read before a key or zoom is not
    // reused after it.
    int PixelSize() const
    {
        CanvasSettings settings;
        canvas->GetSettings(&settings);
        return settings.pixelSize;
    }
    bool Grid() const
    {
        CanvasSettings settings;
        canvas->GetSettings(&settings);
        return settings.showGrid;
    }
    // Reads the document's image, not the screen, so no wait for painting is needed.
    wxColour Cell(int x, int y) { return PixelOf(canvas->GetImage(), x, y); }
};

} // namespace

TEST_F(EditingTest, PressesPaintTheCellUnderThePointer)
{
    // The expected cells match (x - 5) / 10 and (y - 30) / 10 cut towards zero. For 244,269 that
    // is 239 / 10 = 23 both ways, the last cell; for 3,25 it is -2 / 10 and -5 / 10, both 0, so a
    // press just outside the corner still paints the first cell.
    const struct
    {
        wxEventType type;
        int x, y;
        wxPoint cell;
        wxColour colour;
    } cases[] = {
        {wxEVT_LEFT_DOWN, 5, 30, {0, 0}, *wxBLUE},
        {wxEVT_LEFT_DOWN, 3, 25, {0, 0}, *wxBLUE},
        {wxEVT_RIGHT_DOWN, 244, 269, {23, 23}, wxColour(192, 192, 192)},
        {wxEVT_RIGHT_DOWN, 55, 60, {5, 3}, wxColour(192, 192, 192)},
    };
    for (const auto& c : cases)
    {
        // A fresh image for each case, because the first two paint the same cell the same colour
        // and the second would otherwise pass on the paint of the first.
        canvas->NewBlankImage(24, 24);
        Mouse(c.type, c.x, c.y);
        EXPECT_EQ(Cell(c.cell.x, c.cell.y), c.colour) << c.x << "," << c.y;
    }
}

TEST_F(EditingTest, PressesOutsideTheImagePaintNothing)
{
    // Each point misses on one axis: y 15 gives -15 / 10 = -1, x 245 and y 270 give 24, one past
    // the last cell, and x -20 gives -2.
    for (const wxPoint p : {wxPoint(2, 15), wxPoint(245, 30), wxPoint(5, 270), wxPoint(-20, 40)})
    {
        Mouse(wxEVT_LEFT_DOWN, p.x, p.y);
        Mouse(wxEVT_RIGHT_DOWN, p.x, p.y);
    }
    EXPECT_FALSE(canvas->IsModified());
    EXPECT_EQ(frame->GetTitle(), "Untitled - Pixwell");
}

TEST_F(EditingTest, DragsPaintFromTheButtonsHeldInEachMotion)
{
    // Each motion lies ten pixels right of the last and so has a cell of its own: x 15 is cell 1,
    // x 55 is cell 5. The one at x 400 would be cell 39, outside the image, and must do no harm.
    Mouse(wxEVT_MOTION, 15, 30);
    Mouse(wxEVT_MOTION, 25, 30, false, false, true);
    EXPECT_FALSE(canvas->IsModified()) << "no button, or only the middle one, paints nothing";
    Mouse(wxEVT_MOTION, 35, 30, true);
    Mouse(wxEVT_MOTION, 45, 30, false, true);
    Mouse(wxEVT_MOTION, 55, 30, true, true);
    Mouse(wxEVT_MOTION, 400, 30, true);
    EXPECT_EQ(Cell(1, 0), *wxWHITE);
    EXPECT_EQ(Cell(2, 0), *wxWHITE);
    EXPECT_EQ(Cell(3, 0), *wxBLUE);
    EXPECT_EQ(Cell(4, 0), wxColour(192, 192, 192));
    EXPECT_EQ(Cell(5, 0), *wxBLUE) << "both buttons paint the primary colour";
    Mouse(wxEVT_LEFT_UP, 55, 30);
    Mouse(wxEVT_RIGHT_UP, 55, 30);
    EXPECT_EQ(Cell(5, 0), *wxBLUE);
}

TEST_F(EditingTest, FirstPaintedCellMarksTheTitle)
{
    // SetFileName writes only the name, so the title has to be brought up to date by hand before
    // the press.
    FrameAccess::SetFileName(frame, "/tmp/art.xpm");
    frame->UpdateTitle(true);
    Mouse(wxEVT_LEFT_DOWN, 5, 30);
    EXPECT_TRUE(canvas->IsModified());
    EXPECT_EQ(frame->GetTitle(), "/tmp/art.xpm* - Pixwell");
}

TEST_F(EditingTest, APaintedCellShowsAtOnceWithItsGrid)
{
    canvas->SetPixel(2, 1, wxColour(200, 10, 20));
    EXPECT_EQ(Cell(2, 1), wxColour(200, 10, 20));
    // Cell (2, 1) covers 25 to 34 across and 40 to 49 down, so 30,45 is inside it, clear of the
    // grid lines. The lines checked below are at x 25, y 40 and y 50.
    ASSERT_TRUE(ShowsSoon(canvas, wxPoint(5 + 25, 30 + 15), wxColour(200, 10, 20)));
    const wxImage shown = Grab(canvas);
    EXPECT_EQ(PixelOf(shown, 5 + 20, 30 + 15), *wxBLACK) << "grid line on the cell's left edge";
    EXPECT_EQ(PixelOf(shown, 5 + 25, 30 + 10), *wxBLACK) << "grid line on the cell's top edge";
    EXPECT_EQ(PixelOf(shown, 5 + 25, 30 + 20), *wxBLACK) << "grid line below, from the next cell";
}

// Without an image the mouse paints nothing, while the keys still set the
// view's settings and the primary colour for the next image.
TEST_F(EditingTest, EmptyImageIgnoresTheMouseWhileKeysSetTheView)
{
    canvas->NewBlankImage(0, 0);
    Mouse(wxEVT_LEFT_DOWN, 5, 30);
    Mouse(wxEVT_MOTION, 5, 30, true);
    // Painting by call must be as harmless without an image as painting by mouse.
    canvas->SetPixel(0, 0, *wxRED);
    EXPECT_FALSE(canvas->IsModified());
    EXPECT_FALSE(canvas->GetImage().IsOk());
    EXPECT_EQ(frame->GetTitle(), "Untitled - Pixwell") << "no change mark";

    // One g turns the grid off, and i, i, o take the pixel size from 10 through 11 and 12 back to
    // 11.
    for (int key : {'g', 'i', 'i', 'o', 't'})
        Key(key);
    EXPECT_FALSE(Grid());
    EXPECT_EQ(PixelSize(), 11);
    EXPECT_EQ(canvas->GetPrimaryColour(), wxColour(255, 0, 255));
    EXPECT_FALSE(canvas->IsModified());
    EXPECT_FALSE(canvas->GetImage().IsOk());
}

TEST_F(EditingTest, ZoomAndGridKeysActAndOtherKeysPassOn)
{
    struct Case
    {
        int key;
        bool skipped;
        int pixelSize;
        bool grid;
    };
    // The rows share one canvas and run in order, so each expects what the rows before it left:
    // the size goes 11, 12, 11, 10 and the grid off and on again. A row put in between changes
    // what the later ones must expect.
    const Case cases[] = {
        {'I', false, 11, true}, {'i', false, 12, true}, {'O', false, 11, true}, {'o', false, 10, true},
        {'G', false, 10, false}, {'g', false, 10, true}, {WXK_ESCAPE, false, 10, true}, {WXK_LEFT, false, 10, true},
        {WXK_UP, false, 10, true}, {WXK_RIGHT, false, 10, true}, {WXK_DOWN, false, 10, true},
        {'x', true, 10, true}, {'1', true, 10, true}, {WXK_RETURN, true, 10, true}, {WXK_F2, true, 10, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Key(c.key), c.skipped) << c.key;
        EXPECT_EQ(PixelSize(), c.pixelSize) << c.key;
        EXPECT_EQ(Grid(), c.grid) << c.key;
    }
    EXPECT_EQ(canvas->GetPrimaryColour(), *wxBLUE);
    EXPECT_FALSE(canvas->IsModified());
}

// Each step starts where the one before it stopped.
TEST_F(EditingTest, ZoomStopsAtOneAndTwentyByKeyOrCall)
{
    const struct
    {
        const char* how;
        std::function<void()> zoom;
        int times;
        int pixelSize;
    } steps[] = {
        {"I key", [this] { Key('I'); }, 15, 20},
        {"ZoomIn", [this] { canvas->ZoomIn(); }, 3, 20},
        {"o key", [this] { Key('o'); }, 30, 1},
        {"ZoomOut", [this] { canvas->ZoomOut(); }, 3, 1},
        {"i key", [this] { Key('i'); }, 1, 2},
    };
    for (const auto& step : steps)
    {
        for (int i = 0; i < step.times; ++i)
            step.zoom();
        EXPECT_EQ(PixelSize(), step.pixelSize) << step.how;
    }
}

TEST_F(EditingTest, TMakesThePrimaryColourTransparent)
{
    EXPECT_FALSE(Key('T'));
    EXPECT_EQ(canvas->GetPrimaryColour(), wxColour(255, 0, 255));
    EXPECT_TRUE(ShowsSoon(canvas, wxPoint(12, 12), wxColour(255, 0, 255))) << "the primary swatch shows it";
    // The point 15,40 is the first pixel of cell (1, 1), so the new colour is checked in the image
    // as well as on the swatch.
    Mouse(wxEVT_LEFT_DOWN, 15, 40);
    EXPECT_EQ(Cell(1, 1), wxColour(255, 0, 255));
}

TEST_F(EditingTest, ColourKeysAskForAColourAndCancelKeepsIt)
{
    // One answer for each key press below, in the order c, C, v, V; wxNullColour stands for a
    // cancelled dialog, after which the colour must stay as it was.
    prompts.colours = {wxColour(10, 20, 30), wxNullColour, wxColour(1, 2, 3), wxNullColour};
    Key('c');
    EXPECT_EQ(prompts.lastInitialColour, *wxBLUE);
    EXPECT_EQ(canvas->GetPrimaryColour(), wxColour(10, 20, 30));
    EXPECT_TRUE(ShowsSoon(canvas, wxPoint(12, 12), wxColour(10, 20, 30)));
    Key('C');
    EXPECT_EQ(canvas->GetPrimaryColour(), wxColour(10, 20, 30));
    Key('v');
    EXPECT_EQ(prompts.lastInitialColour, wxColour(192, 192, 192));
    EXPECT_EQ(canvas->GetSecondaryColour(), wxColour(1, 2, 3));
    Key('V');
    EXPECT_EQ(canvas->GetSecondaryColour(), wxColour(1, 2, 3));
    Mouse(wxEVT_RIGHT_DOWN, 5, 30);
    EXPECT_EQ(Cell(0, 0), wxColour(1, 2, 3));
}

TEST_F(EditingTest, BackBufferGrowsOnlyWhenTheWindowOutgrowsIt)
{
    frame->SetClientSize(900, 700);
    Settle();
    const wxSize grown = canvas->GetBackBufferSize();
    EXPECT_GE(grown.x, canvas->GetSize().x);
    EXPECT_GE(grown.y, canvas->GetSize().y);
    EXPECT_TRUE(ShowsSoon(canvas, wxPoint(5 + 240, 30 + 240), *wxBLACK)) << "the view is drawn after growing";

    // Smaller windows must leave the buffer alone, and so must the return to 900 × 700, which it
    // already holds. Only 1200 × 900 exceeds it, and then the buffer takes the window's exact
    // size.
    const struct
    {
        wxSize client;
        bool grows;
    } steps[] = {{wxSize(300, 200), false}, {wxSize(1, 1), false}, {wxSize(900, 700), false}, {wxSize(1200, 900), true}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.client.x);
        // Read before the resize, since the steps that do not grow are compared with it.
        const wxSize before = canvas->GetBackBufferSize();
        frame->SetClientSize(step.client);
        Settle();
        CanvasSettings settings;
        canvas->GetSettings(&settings);
        EXPECT_EQ(wxSize(settings.viewWidth, settings.viewHeight), canvas->GetSize()) << "the view follows the window";
        if (step.grows)
            EXPECT_EQ(canvas->GetBackBufferSize(), canvas->GetSize());
        else
            EXPECT_EQ(canvas->GetBackBufferSize(), before);
    }
}

TEST_F(EditingTest, PaintEventsDrawTheViewOnTheWindow)
{
    // Paint the window over in green; a late expose may repaint it, so try again until it sticks.
    bool green = false;
    for (int attempt = 0; attempt < 50 && !green; ++attempt)
    {
        Settle();
        {
            // The inner scope ends this DC before Grab opens its own on the same window.
            wxClientDC dc(canvas);
            dc.SetBackground(*wxGREEN_BRUSH);
            dc.Clear();
        }
        green = PixelOf(Grab(canvas), 101, 101) == *wxGREEN;
        if (!green)
            wxMilliSleep(20);
    }
    ASSERT_TRUE(green);
    canvas->Refresh();
    // The point was green a moment ago, so white there proves that the paint event drew the view.
    // It lies inside cell (9, 7), off the grid lines, while 400,400 below is beyond the image and
    // shows the background.
    ASSERT_TRUE(ShowsSoon(canvas, wxPoint(101, 101), *wxWHITE));
    const wxImage shown = Grab(canvas);
    EXPECT_EQ(PixelOf(shown, 101, 101), *wxWHITE);
    EXPECT_EQ(PixelOf(shown, 400, 400), *wxWHITE);
    EXPECT_EQ(PixelOf(shown, 5, 30), *wxBLACK);
    EXPECT_EQ(PixelOf(shown, 12, 12), *wxBLUE);
}

TEST_F(EditingTest, AWindowSqueezedToNothingAndGrownAgainShowsTheView)
{
    // The event is sent straight to the canvas, as the window itself need not shrink to nothing.
    // Redrawing at that size must not break the drawing that follows.
    wxSizeEvent squeeze(wxSize(0, 0));
    squeeze.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(squeeze);
    canvas->Redraw();
    Settle();
    // At pixel size 10 this image is 800 × 600, so its closing grid line is at x 805, and 800,625
    // is inside the last cell, (79, 59). Both fit in the 900 × 700 window.
    canvas->NewBlankImage(80, 60);
    canvas->Redraw();
    frame->SetClientSize(900, 700);
    // The frame's right edge lies beyond the buffer the window started with.
    EXPECT_TRUE(ShowsSoon(canvas, wxPoint(5 + 800, 30 + 5), *wxBLACK));
    EXPECT_TRUE(ShowsSoon(canvas, wxPoint(5 + 795, 30 + 595), *wxWHITE));
}

TEST_F(EditingTest, ACanvasThatNeverHadAnImageShowsItsEmptyView)
{
    // The frame is the parent and would delete the canvas with itself; the test destroys it
    // earlier so that it does not stay in the window.
    auto* fresh = new ImageCanvas(frame, *g_config, *frame);
    fresh->SetSize(0, 0, 300, 100);
    ASSERT_TRUE(WaitUntilPainted(fresh));
    EXPECT_TRUE(ShowsSoon(fresh, wxPoint(12, 12), *wxWHITE)) << "no swatch";
    const wxImage shown = Grab(fresh);
    // Counts dark pixels where the text is drawn instead of comparing glyphs, so the check does
    // not depend on the font.
    int dark = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 200; ++x)
            dark += PixelOf(shown, x, y).Red() < 128;
    EXPECT_GT(dark, 30) << "the text \"No XPM image loaded.\"";
    fresh->Destroy();
}

namespace {

/// Lets the view be painted while the text dialog is up, notes what it showed, and cancels.
class PaintWhileAsked : public wxExpectModalBase<wxTextEntryDialog, PaintWhileAsked>
{
public:
    PaintWhileAsked(wxWindow* view, wxColour* shown) : m_view(view), m_shown(shown) {}

protected:
    // The method is const and the result is needed after the dialog has gone, so the colour goes
    // out through a pointer, whose target must outlive the script.
    int OnInvoked(wxTextEntryDialog*) const override
    {
        if (WaitUntilPainted(m_view))
            *m_shown = PixelOf(Grab(m_view), 5, 30);
        return wxID_CANCEL;
    }

    wxWindow* m_view;
    wxColour* m_shown;
};

} // namespace

TEST_F(EditingTest, APaintWhileADialogIsUpShowsTheView)
{
    // Starts as an invalid colour and stays so if the view is not painted during the dialog, which
    // fails the comparison at the end.
    wxColour shown;
    {
        DialogScript script;
        script.Expect(PaintWhileAsked(canvas, &shown));
        session->Command(ID_RESIZE);
    }
    EXPECT_EQ(shown, *wxBLACK) << "the grid's corner";
}
