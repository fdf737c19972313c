/*
 * Checks printing without a printer. DrawPage accepts whichever DC it is given, so RenderToImage
 * can catch the page as an image, which is compared with a reference drawing or searched for ink.
 * The other tests send the print commands to a session and answer their dialogs by script. Those
 * commands share g_printData and g_pageSetupData, and the tests check what a cancelled or a
 * confirmed dialog leaves there.
 */
#include "Fixtures.h"
#include "Session.h"

#include "app/EditorApp.h"
#include "canvas/ImageCanvas.h"
#include "help/ImagePrintout.h"
#include "support/ReferenceView.h"
#include "support/ShownImage.h"

#include <wx/dcmemory.h>
#include <wx/cmndata.h>
#include <wx/gtk/print.h>
#include <wx/printdlg.h>

namespace {

using PrintTest = SessionTest;

// Red is the column and green the row, so a shifted or swapped pixel has a visibly wrong colour.
// Sides up to 256 keep the values within a byte.
wxImage Gradient(int width, int height)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, x, y, 100);
    return image;
}

} // namespace

// A page is the view at one unit per image pixel and the printout's own
// margins: the same pixels as the reference view drawn that way.
TEST_F(PrintTest, APageIsTheViewAtOneUnitPerPixel)
{
    ShowImage(*canvas, Gradient(150, 120));
    // Kept to prove at the end that drawing a page did not change the canvas, and used as the base
    // for the page's own settings.
    CanvasSettings before;
    canvas->GetSettings(&before);
    CanvasSettings page = before;
    page.pixelSize = 1;
    page.viewWidth = 100;
    page.viewHeight = 100;

    const wxSize size(400, 300);
    // Both images start out green, so a place that one drawing paints and the other leaves bare
    // shows up as a difference.
    const wxImage drawn = RenderToImage(size, *wxGREEN, [this](wxDC& dc) {
        ImagePrintout printout("Quillet Printout", "", canvas);
        printout.DrawPage(&dc);
    });
    const wxImage expected = RenderToImage(size, *wxGREEN, [&](wxDC& dc) {
        // The origin is moved by 10 each way, which stands for the printout's margins in the
        // reference.
        dc.SetDeviceOrigin(10, 10);
        DrawReferenceView(dc, canvas->GetImage(), page, *wxBLUE, *wxLIGHT_GREY);
    });
    // Above the header line, which covers the lowest cells.
    for (int y = 0; y < 10 + 100; ++y)
        for (int x = 0; x < size.x; ++x)
            ASSERT_EQ(PixelOf(drawn, x, y), PixelOf(expected, x, y)) << x << "," << y;
    // The cell of image pixel (149, 99) lands at (164, 139), while the white area ends at 110 both
    // ways. The gradient gives that pixel the colour (149, 99, 100).
    EXPECT_EQ(PixelOf(drawn, 10 + 5 + 149, 10 + 30 + 99), wxColour(149, 99, 100)) << "cells go on past the white area";

    CanvasSettings after;
    canvas->GetSettings(&after);
    EXPECT_EQ(after.pixelSize, before.pixelSize) << "the view's own settings are untouched";
    EXPECT_EQ(after.viewWidth, before.viewWidth);
    EXPECT_EQ(after.viewHeight, before.viewHeight);
    EXPECT_EQ(after.showGrid, before.showGrid);
}

// The header starts at the view area's lower left corner, in the printout's
// small font; nothing else is drawn below the view.
TEST_F(PrintTest, TheHeaderLineStartsBelowTheView)
{
    ShowImage(*canvas, Gradient(20, 20));
    const wxString path = "/a/very/long/path/to/some/picture.xpm";
    const wxImage drawn = RenderToImage(wxSize(600, 200), *wxWHITE, [&](wxDC& dc) {
        ImagePrintout printout("Quillet Printout", path, canvas);
        printout.DrawPage(&dc);
    });
    // Grows to the smallest rectangle around all pixels that are not white; it stays empty if
    // there are none.
    wxRect ink;
    for (int y = 10 + 100; y < 200; ++y)
        for (int x = 0; x < 600; ++x)
            if (PixelOf(drawn, x, y) != *wxWHITE)
                ink.Union(wxRect(x, y, 1, 1));
    ASSERT_FALSE(ink.IsEmpty()) << "no header";

    // A memory DC needs a bitmap selected before it can measure text; the bitmap's size does not
    // matter here.
    wxBitmap scratch(10, 10);
    wxMemoryDC measure(scratch);
    measure.SetFont(wxFont(1, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    // The time used here can be later than the one printed on the page, so the width is held
    // between bounds and not compared exactly.
    const wxSize extent = measure.GetTextExtent(ImagePrintout::HeaderText(path, wxDateTime::Now()));
    EXPECT_LE(ink.x, 10 + 2) << "starts at the left margin";
    EXPECT_GE(ink.y, 10 + 100);
    EXPECT_LE(ink.GetBottom(), 10 + 100 + extent.y) << "one line of the small font";
    EXPECT_GE(ink.width, extent.x / 2) << "the whole line, not a mark";
    EXPECT_LE(ink.GetRight(), 10 + extent.x + 2);
}

TEST_F(PrintTest, OnlyPageOneExists)
{
    ImagePrintout printout("Quillet Printout", "", canvas);
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(std::vector<int>({minPage, maxPage, from, to}), std::vector<int>({1, 1, 1, 1}));
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_FALSE(printout.HasPage(0));
    EXPECT_FALSE(printout.HasPage(2));
    // No DC was set on this printout, as a print job or a preview would have done.
    EXPECT_FALSE(printout.OnPrintPage(1)) << "no device context: the page fails";
    EXPECT_EQ(printout.GetTitle(), "Quillet Printout");
}

TEST_F(PrintTest, PreviewOpensAWindowOverTheMainOne)
{
    ShowImage(*canvas, Gradient(30, 30));
    {
        // Any message box fails the test: there is none to expect.
        DialogScript script;
        session->Command(ID_PREVIEW);
    }
    // The command hands back no window, so the preview is looked up among the top-level windows;
    // the first match is kept.
    wxPreviewFrame* preview = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        preview = preview ? preview : dynamic_cast<wxPreviewFrame*>(window);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTitle(), "Quillet Print Preview");
    // Made 600 × 600; the toolkit widens it to fit its control bar.
    EXPECT_EQ(preview->GetSize().y, 600);
    EXPECT_GE(preview->GetSize().x, 600);
    EXPECT_EQ(preview->GetParent(), frame);
    EXPECT_TRUE(preview->GetIcon().IsSameAs(frame->GetIcon())) << "the main window's icon";
    // Closing a top-level window destroys it later, when events are handled, so Settle has to run
    // before the list is searched again.
    preview->Close(true);
    Settle();
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<wxPreviewFrame*>(window), nullptr);
    // A preview frame can disable the other windows while it is open, so the main one must accept
    // input again afterwards.
    EXPECT_TRUE(frame->IsEnabled());
}

TEST_F(PrintTest, PrintDialogsKeepTheSharedSettings)
{
    // Landscape differs from the usual portrait, so settings that a cancelled dialog reset would
    // be noticed.
    g_printData->SetOrientation(wxLANDSCAPE);
    for (int id : {ID_PRINT, ID_PRINT_SETUP, ID_PAGE_SETUP})
    {
        SCOPED_TRACE(id);
        DialogScript script;
        script.Expect(wxExpectAny(wxID_CANCEL));
        session->Command(id);
    }
    EXPECT_EQ(g_printData->GetOrientation(), wxLANDSCAPE) << "a cancelled dialog changes nothing";
    EXPECT_EQ(g_printData->GetPaperId(), wxPAPER_LETTER);
    // The landscape set at the top reaches the page setup data although each dialog was cancelled,
    // so it is copied there before the answer counts.
    EXPECT_EQ(g_pageSetupData->GetPrintData().GetOrientation(), wxLANDSCAPE) << "page setup starts from the print data";
}

namespace {

/// Confirms the print dialog after the user picked three copies on it.
class ConfirmThreeCopies : public wxExpectModalBase<wxGtkPrintDialog, ConfirmThreeCopies>
{
protected:
    int OnInvoked(wxGtkPrintDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetPrintData().GetOrientation(), wxLANDSCAPE) << "the dialog starts from the shared settings";
        dialog->GetPrintData().SetNoCopies(3);
        return wxID_OK;
    }
};

} // namespace

TEST_F(PrintTest, AConfirmedPrintKeepsWhatTheUserChose)
{
    g_printData->SetOrientation(wxLANDSCAPE);
    {
        DialogScript script;
        script.Expect(ConfirmThreeCopies());
        session->Command(ID_PRINT);
    }
    // The 3 was set on the dialog alone, so finding it here shows that the program copied the
    // dialog's data back after OK.
    EXPECT_EQ(g_printData->GetNoCopies(), 3) << "the next print starts with the options just used";
    EXPECT_EQ(g_printData->GetOrientation(), wxLANDSCAPE);
}
