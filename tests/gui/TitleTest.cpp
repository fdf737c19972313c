/*
 * Checks that the main frame's title and its menu and tool states follow the image and the recent
 * files. Each test opens its own Session, changes something through the frame or its canvas, then
 * reads back what the frame shows.
 */
#include "FrameAccess.h"
#include "Session.h"

#include "canvas/ImageCanvas.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

using TitleTest = GuiTest;

TEST_F(TitleTest, TitleFollowsFileNameAndModifiedState)
{
    Session session;
    MainFrame* frame = session.Frame();
    frame->GetCanvas()->SetPixel(0, 0, *wxRED);
    EXPECT_EQ(frame->GetTitle(), "Untitled* - Pixwell");

    // Without force the title is set only when the modified state changes.
    frame->SetTitle("changed by hand");
    // The first paint already made the image modified, so this one changes no state and the title
    // set by hand survives.
    frame->GetCanvas()->SetPixel(1, 0, *wxRED);
    EXPECT_EQ(frame->GetTitle(), "changed by hand");
    frame->UpdateTitle(false);
    EXPECT_EQ(frame->GetTitle(), "changed by hand");

    // The image stays modified across the renaming, so only a forced update is sure to show the
    // new name.
    FrameAccess::SetFileName(frame, "/tmp/some dir/pic.xpm");
    frame->UpdateTitle(true);
    EXPECT_EQ(frame->GetTitle(), "/tmp/some dir/pic.xpm* - Pixwell");

    frame->GetCanvas()->NewBlankImage(24, 24);
    frame->UpdateTitle(false);
    EXPECT_EQ(frame->GetTitle(), "/tmp/some dir/pic.xpm - Pixwell");
}

TEST_F(TitleTest, RecentFilesItemIsEnabledOnlyWithEntries)
{
    Session session;
    MainFrame* frame = session.Frame();
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_RECENT_FILES)) << "a first run has no recent files";
    frame->AddRecentFile("/tmp/a.xpm");
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_RECENT_FILES));

    // Tools follow the menu items of the same id.
    frame->GetMenuBar()->Enable(ID_NEW, false);
    // Carries the disabled menu item over to its tool; the other two tools stay enabled.
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->GetToolBar()->GetToolEnabled(ID_NEW));
    EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(ID_SAVE));
    EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(ID_HELP_CONTENTS));
}
