// What the user sees: the whole screen is read back after each change, from
// the X server's root window or through the Wayland compositor's screenshooter
// (tests/screen/shoot), and nothing but the change itself may make it show.
// On a display of scale 2 each unit of the view is 2 × 2 device pixels, and
// every one of them must show the unit's colour.
#include "Fixtures.h"
#include "Session.h"

#include "canvas/ImageCanvas.h"
#include "canvas/Painter.h"
#include "canvas/ViewGeometry.h"

#include <wx/dcmemory.h>
#include <wx/file.h>
#include <wx/frame.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <cmath>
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

wxRect Scaled(const wxRect& rect, int scale)
{
    return wxRect(rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale);
}

/// The view's top-left corner on the screen, found from its swatch row within
/// the area: the primary and secondary swatches in black frames, then the
/// frameless transparent one, at scale device pixels a unit.
wxPoint FindView(const wxImage& screen, const wxRect& area, const wxColour& primary, const wxColour& secondary,
                 int scale)
{
    for (int y = area.y; y <= area.GetBottom(); ++y)
    {
        for (int x = area.x; x <= area.GetRight(); ++x)
        {
            const wxPoint frame(x, y);
            const auto unit = [&](int ux, int uy) { return At(screen, frame + wxPoint(ux, uy) * scale); };
            if (unit(0, 0) == *wxBLACK && unit(7, 7) == primary && unit(14, 14) == *wxBLACK &&
                unit(27, 7) == secondary && unit(40, 0) == MAGENTA && unit(54, 14) == MAGENTA)
                return frame - wxPoint(5, 5) * scale;
        }
    }
    return wxDefaultPosition;
}

/// What the screen shows instead of the colour in the scale × scale device
/// pixels from that corner on; empty when every one of them shows it.
std::string Mismatch(const wxImage& screen, const wxPoint& corner, int scale, const wxColour& colour)
{
    for (int y = 0; y < scale; ++y)
    {
        for (int x = 0; x < scale; ++x)
        {
            const wxColour shown = At(screen, corner + wxPoint(x, y));
            if (shown != colour)
                return shown.IsOk() ? "shows " + shown.GetAsString(wxC2S_HTML_SYNTAX).utf8_string() : "lies off the screen";
        }
    }
    return "";
}

/// The status line as the toolkit draws it on white at that scale.
wxImage StatusLine(const wxString& text, int scale)
{
    wxBitmap scratch(1, 1);
    wxMemoryDC measure(scratch);
    Painter(&measure).SetFixedFont();
    return RenderToImage(
        measure.GetTextExtent(text), *wxWHITE,
        [&](wxDC& dc) {
            Painter painter(&dc);
            painter.SetFixedFont();
            painter.DrawText(0, 0, text);
        },
        scale);
}

/// How many of the picture's aligned blocks of scale × scale pixels are not of one colour.
int UnevenBlocks(const wxImage& picture, int scale)
{
    int uneven = 0;
    for (int y = 0; y + scale <= picture.GetHeight(); y += scale)
        for (int x = 0; x + scale <= picture.GetWidth(); x += scale)
            for (int i = 1; i < scale * scale; ++i)
                if (PixelOf(picture, x + i % scale, y + i / scale) != PixelOf(picture, x, y))
                {
                    ++uneven;
                    break;
                }
    return uneven;
}

/// An X settings daemon that tells the display's programs its window scale,
/// started at the first scale set and ended with the object.
class DisplaySettings
{
public:
    explicit DisplaySettings(const wxString& file) : m_file(file) {}
    ~DisplaySettings()
    {
        if (m_daemon)
            wxKill(m_daemon, wxSIGTERM);
    }

    /// False when the daemon could not be started.
    bool SetScale(int scale)
    {
        wxFile(m_file, wxFile::write).Write(wxString::Format("Gdk/WindowScalingFactor %d\n", scale));
        if (m_daemon)
            return wxKill(m_daemon, wxSIGHUP) == 0;
        m_daemon = wxExecute("xsettingsd -c '" + m_file + "'", wxEXEC_ASYNC);
        return m_daemon > 0;
    }

private:
    wxString m_file;
    long m_daemon = 0;
};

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
        ASSERT_TRUE(Locate()) << "the view's swatches never showed on the screen";
    }

    /// Finds the view on the screen at the scale the window has, waiting
    /// within bounds until its swatches show there (a screenshot of a large
    /// screen can take the compositor seconds).
    bool Locate()
    {
        m_view = wxDefaultPosition;
        const wxLongLong deadline = wxGetLocalTimeMillis() + 30000;
        while (m_view == wxDefaultPosition && wxGetLocalTimeMillis() < deadline)
        {
            Settle();
            // A Wayland window learns its output's scale once it shows on it.
            m_scale = std::max(1, static_cast<int>(std::lround(canvas->GetContentScaleFactor())));
            const wxImage screen = Screenshot();
            // Where the window lies is known on X11 only; a Wayland client never learns it.
            const wxRect area = OnX11() ? Scaled(frame->GetScreenRect(), m_scale) : wxRect(screen.GetSize());
            m_view = FindView(screen, area, *wxBLUE, GREY, m_scale);
        }
        return m_view != wxDefaultPosition;
    }

    /// The top-left device pixel of a unit of the view on the screen.
    wxPoint Device(const wxPoint& unit) const { return m_view + unit * m_scale; }

    /// Waits, within bounds, until the screen shows every spot in every
    /// device pixel of its unit; the program only gets to run its event loop
    /// meanwhile, nothing else is repainted.
    ::testing::AssertionResult Shows(const std::vector<Spot>& spots)
    {
        const wxLongLong deadline = wxGetLocalTimeMillis() + 5000;
        std::string wrong;
        int wrongCount = 0;
        do
        {
            Settle();
            const wxImage screen = Screenshot();
            wrong.clear();
            wrongCount = 0;
            for (const Spot& spot : spots)
            {
                const std::string mismatch = Mismatch(screen, Device(spot.at), m_scale, spot.colour);
                if (!mismatch.empty() && ++wrongCount <= 5)
                    wrong += wxString::Format(" (%d, %d) %s, not %s;", spot.at.x, spot.at.y, mismatch,
                                              spot.colour.GetAsString(wxC2S_HTML_SYNTAX))
                                 .utf8_string();
            }
        } while (wrongCount > 0 && wxGetLocalTimeMillis() < deadline);
        if (wrongCount == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the view" << wrong << " " << wrongCount << " units in all";
    }

    /// Waits, within bounds, until the screen shows the picture with its
    /// top-left corner at that unit of the view, device pixel for device pixel.
    ::testing::AssertionResult ShowsPicture(const wxPoint& unit, const wxImage& picture)
    {
        const wxLongLong deadline = wxGetLocalTimeMillis() + 5000;
        std::string wrong;
        do
        {
            Settle();
            const wxImage screen = Screenshot();
            wrong.clear();
            for (int y = 0; y < picture.GetHeight() && wrong.empty(); ++y)
                for (int x = 0; x < picture.GetWidth() && wrong.empty(); ++x)
                    if (At(screen, Device(unit) + wxPoint(x, y)) != PixelOf(picture, x, y))
                        wrong = wxString::Format("device pixel (%d, %d) of the picture differs", x, y).utf8_string();
        } while (!wrong.empty() && wxGetLocalTimeMillis() < deadline);
        if (wrong.empty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong;
    }

    /// Blue and grey cells by turns in the first two rows and columns, painted
    /// at the first cell size.
    void PaintChequer()
    {
        Mouse(wxEVT_LEFT_DOWN, {10, 35}, false, false);
        Mouse(wxEVT_RIGHT_DOWN, {20, 35}, false, false);
        Mouse(wxEVT_RIGHT_DOWN, {10, 45}, false, false);
        Mouse(wxEVT_LEFT_DOWN, {20, 45}, false, false);
    }

    /// Every unit of the chequer's cells at a cell size, and of the grid
    /// around them, with its colour.
    static std::vector<Spot> Chequer(int size)
    {
        std::vector<Spot> spots;
        for (int y = 0; y <= 2 * size; ++y)
        {
            for (int x = 0; x <= 2 * size; ++x)
            {
                const wxPoint cell(x / size, y / size);
                const wxColour colour = cell.x == 2 || cell.y == 2 ? *wxWHITE : (cell.x + cell.y) % 2 ? GREY : *wxBLUE;
                const bool line = size >= 3 && (x % size == 0 || y % size == 0);
                spots.push_back({{5 + x, 30 + y}, line ? *wxBLACK : colour});
            }
        }
        return spots;
    }

    /// Whether the status text of the first image is the toolkit's own at the
    /// display's resolution: not the text of a pixel a unit, doubled (every
    /// aligned block flat) or smoothed up.
    ::testing::AssertionResult ShowsStatusText()
    {
        using namespace ViewGeometry;
        const wxPoint corner(5 + STATUS_TEXT_OFFSET, SWATCH_TOP);
        const wxImage text = StatusLine(wxString::Format("Image 24x24 Zoom %dx", PixelSize()), m_scale);
        const ::testing::AssertionResult shown = ShowsPicture(corner, text);
        if (!shown || m_scale == 1)
            return shown;
        const wxImage screen = Screenshot();
        const wxRect area(Device(corner), text.GetSize());
        if (!wxRect(screen.GetSize()).Contains(area) || UnevenBlocks(screen.GetSubImage(area), m_scale) <= 20)
            return ::testing::AssertionFailure() << "the status text has no detail finer than a unit";
        return ::testing::AssertionSuccess();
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
    /// Device pixels per unit of the view on this display.
    int m_scale = 1;
};

} // namespace

// Each run says which scale its display has: a display that came up at
// another would make the runs at scale 2 prove nothing.
TEST_F(ScreenTest, TheWindowIsAtTheDisplaysScale)
{
    const char* scale = std::getenv("PIXWELL_SCREEN_SCALE");
    EXPECT_EQ(m_scale, scale ? std::atoi(scale) : 1);
}

// Two blue and two grey cells in a chequer: every device pixel of them and of
// the grid between them is the cell's colour or black, nothing in between.
TEST_F(ScreenTest, CellsAndGridAreExactAtEveryCellSize)
{
    PaintChequer();
    while (PixelSize() > 1)
        Key('o');
    for (int size = 1; size <= 20; ++size, Key('i'))
    {
        ASSERT_EQ(PixelSize(), size);
        EXPECT_TRUE(Shows(Chequer(size))) << "at cell size " << size;
    }
}

TEST_F(ScreenTest, StatusTextIsDrawnAtTheDisplaysResolution)
{
    EXPECT_TRUE(ShowsStatusText());
}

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
    const wxRect window = Scaled(frame->GetScreenRect(), m_scale);
    int drawn = 0;
    wxPoint first;
    for (int y = 0; y < screen.GetHeight(); ++y)
        for (int x = 0; x < screen.GetWidth(); ++x)
            if (!window.Contains(x, y) && PixelOf(screen, x, y) != *wxBLACK && !drawn++)
                first = wxPoint(x, y);
    EXPECT_EQ(drawn, 0) << "pixels drawn outside the window, the first at (" << first.x << ", " << first.y << ")";
}

// A display whose scale changes (here through an X settings daemon, as
// desktops do when the user picks another scale) has the window drawn at the
// new scale at once, without a restart. X11 only, on a screen large enough
// for the window at scale 2.
using RescaleScreenTest = ScreenTest;

TEST_F(RescaleScreenTest, AChangeOfTheDisplaysScaleDrawsAtTheNewScale)
{
    if (wxGetenv("GDK_SCALE"))
        GTEST_SKIP() << "GDK_SCALE holds the scale fixed";
    PaintChequer();
    TempDir dir;
    DisplaySettings settings(dir.Path("xsettings"));
    for (int scale : {2, 1})
    {
        ASSERT_TRUE(settings.SetScale(scale)) << "the X settings daemon did not start";
        const wxLongLong deadline = wxGetLocalTimeMillis() + 10000;
        while (canvas->GetContentScaleFactor() != scale && wxGetLocalTimeMillis() < deadline)
            Settle();
        ASSERT_EQ(canvas->GetContentScaleFactor(), scale);
        ASSERT_TRUE(Locate()) << "the view's swatches never showed at scale " << scale;
        EXPECT_TRUE(Shows(Chequer(PixelSize()))) << "at scale " << scale;
        EXPECT_TRUE(ShowsStatusText()) << "at scale " << scale;
    }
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
