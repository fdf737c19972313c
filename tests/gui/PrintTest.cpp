#include "Fixtures.h"
#include "Session.h"

#include "app/EditorApp.h"
#include "canvas/ImageCanvas.h"
#include "help/ImagePrintout.h"

#include <wx/dcmemory.h>
#include <wx/cmndata.h>
#include <wx/gtk/print.h>
#include <wx/printdlg.h>

namespace {

using PrintTest = SessionTest;

wxImage Gradient(int width, int height)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, x, y, 100);
    return image;
}

} // namespace

TEST_F(PrintTest, APageDrawsTheViewAtOneUnitPerPixelWithTheHeaderBelow)
{
    canvas->GetImage() = Gradient(150, 120);
    CanvasSettings before;
    canvas->GetSettings(&before);

    const wxImage drawn = RenderToImage(wxSize(400, 300), *wxGREEN, [this](wxDC& dc) {
        ImagePrintout printout("Quillet Printout", "", canvas);
        printout.DrawPage(&dc);
    });
    EXPECT_EQ(PixelOf(drawn, 9, 9), *wxGREEN) << "the device origin is (10, 10)";
    EXPECT_EQ(PixelOf(drawn, 10, 10), *wxWHITE) << "the white view area starts there";
    EXPECT_EQ(PixelOf(drawn, 10 + 5 + 7, 10 + 30 + 3), wxColour(7, 3, 100)) << "one unit per image pixel";
    EXPECT_EQ(PixelOf(drawn, 10 + 5 + 149, 10 + 30 + 119), wxColour(149, 119, 100)) << "beyond the 100 × 100 area";
    EXPECT_EQ(PixelOf(drawn, 10 + 5 + 150, 10 + 30), *wxGREEN);
    EXPECT_EQ(PixelOf(drawn, 10 + 5 + 4, 10 + 5 + 4), *wxBLUE) << "the primary swatch";

    CanvasSettings after;
    canvas->GetSettings(&after);
    EXPECT_EQ(after.pixelSize, before.pixelSize);
    EXPECT_EQ(after.viewWidth, before.viewWidth);
    EXPECT_EQ(after.viewHeight, before.viewHeight);
    EXPECT_EQ(after.showGrid, before.showGrid);
    EXPECT_EQ(after.originX, before.originX);
}

TEST_F(PrintTest, TheHeaderIsDrawnBelowTheView)
{
    // The header's one-point text lies below the view area, from y = 100 on.
    canvas->GetImage() = Gradient(20, 20);
    const wxImage drawn = RenderToImage(wxSize(600, 200), *wxWHITE, [this](wxDC& dc) {
        ImagePrintout printout("Quillet Printout", "/a/very/long/path/to/some/picture.xpm", canvas);
        printout.DrawPage(&dc);
    });
    int marks = 0;
    for (int y = 110; y < 200; ++y)
        for (int x = 10; x < 600; ++x)
            marks += PixelOf(drawn, x, y) != *wxWHITE;
    EXPECT_GT(marks, 0);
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
    EXPECT_FALSE(printout.OnPrintPage(1)) << "no device context: the page fails";
    EXPECT_EQ(printout.GetTitle(), "Quillet Printout");
}

TEST_F(PrintTest, PreviewOpensAWindowOverTheMainOne)
{
    canvas->GetImage() = Gradient(30, 30);
    {
        // Any message box fails the test: there is none to expect.
        DialogScript script;
        session->Command(ID_PREVIEW);
    }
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
    preview->Close(true);
    Settle();
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<wxPreviewFrame*>(window), nullptr);
    EXPECT_TRUE(frame->IsEnabled());
}

TEST_F(PrintTest, PrintDialogsKeepTheSharedSettings)
{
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
    EXPECT_EQ(g_printData->GetNoCopies(), 3) << "the next print starts with the options just used";
    EXPECT_EQ(g_printData->GetOrientation(), wxLANDSCAPE);
}
