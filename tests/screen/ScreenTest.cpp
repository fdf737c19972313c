// What the user sees: the whole screen is read back after each change, from
// the X server's root window or through the Wayland compositor's screenshooter
// (tests/screen/shoot), and nothing but the change itself may make it show.
#include "Fixtures.h"
#include "Session.h"

#include "canvas/ImageCanvas.h"

#include <wx/frame.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const wxColour MAGENTA(255, 0, 255);
const wxColour GREY(192, 192, 192);

wxImage Screenshot()
{
    TempDir dir;
    const wxString path = dir.Path("screen.png");
    const std::string command = std::string(PIXWELL_SOURCE_DIR "/tests/screen/shoot '") + path.utf8_string() + "'";
    if (std::system(command.c_str()) != 0)
        return wxImage();
    return wxImage(path, wxBITMAP_TYPE_PNG);
}

wxColour At(const wxImage& screen, const wxPoint& point)
{
    if (!screen.IsOk() || !wxRect(screen.GetSize()).Contains(point))
        return wxNullColour;
    return PixelOf(screen, point.x, point.y);
}

bool OnX11()
{
    return wxGetDisplayInfo().type == wxDisplayX11;
}

/// The view's top-left corner on the screen, found from its swatch row within
/// the area: the primary and secondary swatches in black frames, then the
/// frameless transparent one.
wxPoint FindView(const wxImage& screen, const wxRect& area, const wxColour& primary, const wxColour& secondary)
{
    for (int y = area.y; y <= area.GetBottom(); ++y)
    {
        for (int x = area.x; x <= area.GetRight(); ++x)
        {
            const wxPoint frame(x, y);
            if (At(screen, frame) == *wxBLACK && At(screen, frame + wxPoint(7, 7)) == primary &&
                At(screen, frame + wxPoint(14, 14)) == *wxBLACK && At(screen, frame + wxPoint(27, 7)) == secondary &&
                At(screen, frame + wxPoint(40, 0)) == MAGENTA && At(screen, frame + wxPoint(54, 14)) == MAGENTA)
                return frame - wxPoint(5, 5);
        }
    }
    return wxDefaultPosition;
}

/// A point of the view and the colour it must show.
struct Spot
{
    wxPoint at;
    wxColour colour;
};

class ScreenTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ASSERT_TRUE(WaitUntilPainted(canvas));
        const wxLongLong deadline = wxGetLocalTimeMillis() + 10000;
        while (m_view == wxDefaultPosition && wxGetLocalTimeMillis() < deadline)
        {
            Settle();
            const wxImage screen = Screenshot();
            // Where the window lies is known on X11 only; a Wayland client never learns it.
            const wxRect area = OnX11() ? frame->GetScreenRect() : wxRect(screen.GetSize());
            m_view = FindView(screen, area, *wxBLUE, GREY);
        }
        ASSERT_NE(m_view, wxDefaultPosition) << "the view's swatches never showed on the screen";
    }

    /// Waits, within bounds, until the screen shows every spot; the program
    /// only gets to run its event loop meanwhile, nothing else is repainted.
    ::testing::AssertionResult Shows(const std::vector<Spot>& spots)
    {
        const wxLongLong deadline = wxGetLocalTimeMillis() + 5000;
        std::string wrong;
        do
        {
            Settle();
            const wxImage screen = Screenshot();
            wrong.clear();
            for (const Spot& spot : spots)
            {
                const wxColour shown = At(screen, m_view + spot.at);
                if (shown != spot.colour)
                    wrong += wxString::Format(" (%d, %d) shows %s, not %s;", spot.at.x, spot.at.y,
                                              shown.IsOk() ? shown.GetAsString(wxC2S_HTML_SYNTAX) : "nothing",
                                              spot.colour.GetAsString(wxC2S_HTML_SYNTAX))
                                 .utf8_string();
            }
        } while (!wrong.empty() && wxGetLocalTimeMillis() < deadline);
        if (wrong.empty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the view" << wrong;
    }

    void Mouse(wxEventType type, const wxPoint& at, bool left, bool right) { SendMouse(canvas, type, at, left, right); }
    void Key(int code) { SendKey(canvas, code); }

    int PixelSize() const
    {
        CanvasSettings settings;
        canvas->GetSettings(&settings);
        return settings.pixelSize;
    }

    wxPoint m_view = wxDefaultPosition;
};

} // namespace

TEST_F(ScreenTest, PaintedCellsShowAtOnceAtEveryCellSize)
{
    while (PixelSize() > 1)
        Key('o');
    for (int size = 1; size <= 20; ++size, Key('i'))
    {
        ASSERT_EQ(PixelSize(), size);
        const wxPoint cell(5 + (size - 1) * size, 30 + 2 * size);
        const wxPoint middle = cell + wxPoint(size / 2, size / 2);
        const wxPoint lastPixel = cell + wxPoint(size - 1, size - 1);
        switch (size % 3)
        {
        case 0:
            Mouse(wxEVT_LEFT_DOWN, middle, false, false);
            EXPECT_TRUE(Shows({{lastPixel, *wxBLUE}})) << "left press at cell size " << size;
            break;
        case 1:
            Mouse(wxEVT_RIGHT_DOWN, middle, false, false);
            EXPECT_TRUE(Shows({{lastPixel, GREY}})) << "right press at cell size " << size;
            break;
        default:
            Mouse(wxEVT_MOTION, middle, true, false);
            EXPECT_TRUE(Shows({{lastPixel, *wxBLUE}})) << "left drag at cell size " << size;
            break;
        }
        if (size >= 3)
        {
            EXPECT_TRUE(Shows({{cell, *wxBLACK}})) << "the grid over the cell at cell size " << size;
        }
    }
}

TEST_F(ScreenTest, KeysShowAtOnce)
{
    prompts.colours = {wxColour(10, 200, 30), wxColour(1, 2, 3)};
    const struct
    {
        int key;
        std::vector<Spot> spots;
    } steps[] = {
        {'g', {{{15, 35}, *wxWHITE}, {{5, 30}, *wxWHITE}}},
        {'G', {{{15, 35}, *wxBLACK}, {{5, 30}, *wxBLACK}}},
        // The grid's right and bottom edges move with the cell size; where
        // they were, the window is white again.
        {'i', {{{16, 35}, *wxBLACK}, {{15, 35}, *wxWHITE}, {{5 + 24 * 11, 35}, *wxBLACK}, {{15, 30 + 24 * 11}, *wxBLACK}}},
        {'o', {{{15, 35}, *wxBLACK}, {{16, 35}, *wxWHITE}, {{5 + 24 * 11, 35}, *wxWHITE}, {{15, 30 + 24 * 11}, *wxWHITE},
               {{5 + 24 * 10, 35}, *wxBLACK}}},
        {'t', {{{12, 12}, MAGENTA}}},
        {'c', {{{12, 12}, wxColour(10, 200, 30)}}},
        {'v', {{{32, 12}, wxColour(1, 2, 3)}}},
    };
    for (const auto& step : steps)
    {
        Key(step.key);
        EXPECT_TRUE(Shows(step.spots)) << "after the key " << static_cast<char>(step.key);
    }
}

TEST_F(ScreenTest, DocumentCommandsShowAtOnce)
{
    {
        DialogScript script;
        script.Expect(wxExpectModal<wxTextEntryDialog>("3x2"));
        session->Command(ID_NEW);
    }
    EXPECT_TRUE(Shows({{{45, 35}, *wxWHITE}, {{35, 35}, *wxBLACK}})) << "New";
    {
        DialogScript script;
        script.Expect(wxExpectModal<wxTextEntryDialog>("40x30"));
        session->Command(ID_RESIZE);
    }
    EXPECT_TRUE(Shows({{{255, 35}, *wxBLACK}, {{260, 45}, MAGENTA}})) << "Resize";

    TempDir dir;
    wxImage red(2, 2);
    red.SetRGB(wxRect(0, 0, 2, 2), 200, 0, 0);
    WriteImage(red, dir.Path("red.png"), wxBITMAP_TYPE_PNG);
    frame->OpenDocument(dir.Path("red.png"));
    EXPECT_TRUE(Shows({{{10, 35}, wxColour(200, 0, 0)}, {{255, 35}, *wxWHITE}})) << "Open";
}

// On X11 the program's windows lie where it put them, so what lies around them can be checked.
using X11ScreenTest = ScreenTest;

TEST_F(X11ScreenTest, NothingIsDrawnOutsideTheWindow)
{
    // The display starts black; only the program's own window may have changed that.
    const wxImage screen = Screenshot();
    const wxRect window = frame->GetScreenRect();
    int drawn = 0;
    wxPoint first;
    for (int y = 0; y < screen.GetHeight(); ++y)
        for (int x = 0; x < screen.GetWidth(); ++x)
            if (!window.Contains(x, y) && PixelOf(screen, x, y) != *wxBLACK && !drawn++)
                first = wxPoint(x, y);
    EXPECT_EQ(drawn, 0) << "pixels drawn outside the window, the first at (" << first.x << ", " << first.y << ")";
}

TEST_F(X11ScreenTest, UncoveredPartsAreRepainted)
{
    auto* cover = new wxFrame(nullptr, wxID_ANY, "cover", canvas->GetScreenPosition(), canvas->GetSize(),
                              wxBORDER_NONE | wxFRAME_NO_TASKBAR);
    cover->SetBackgroundColour(*wxGREEN);
    cover->Show();
    EXPECT_TRUE(Shows({{{12, 12}, *wxGREEN}, {{15, 35}, *wxGREEN}}));
    cover->Destroy();
    EXPECT_TRUE(Shows({{{12, 12}, *wxBLUE}, {{15, 35}, *wxBLACK}, {{20, 45}, *wxWHITE}}));
}
