#include "Session.h"

#include "canvas/ImageCanvas.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

using TitleTest = GuiTest;

TEST_F(TitleTest, TitleFollowsFileNameAndModifiedState)
{
    Session session;
    MainFrame* frame = session.Frame();
    frame->m_canvas->SetPixel(0, 0, *wxRED);
    EXPECT_EQ(frame->GetTitle(), "Untitled* - Pixwell");

    // Without force the title is set only when the modified state changes.
    frame->SetTitle("changed by hand");
    frame->m_canvas->SetPixel(1, 0, *wxRED);
    EXPECT_EQ(frame->GetTitle(), "changed by hand");
    frame->UpdateTitle(false);
    EXPECT_EQ(frame->GetTitle(), "changed by hand");

    frame->m_fileName = "/tmp/some dir/pic.xpm";
    frame->UpdateTitle(true);
    EXPECT_EQ(frame->GetTitle(), "/tmp/some dir/pic.xpm* - Pixwell");

    frame->m_canvas->NewBlankImage(24, 24);
    frame->UpdateTitle(false);
    EXPECT_EQ(frame->GetTitle(), "/tmp/some dir/pic.xpm - Pixwell");
}

TEST_F(TitleTest, RecentFilesItemIsEnabledOnlyWithEntries)
{
    Session session;
    MainFrame* frame = session.Frame();
    frame->AddRecentFile("/tmp/a.xpm");
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->m_fileMenu->IsEnabled(ID_RECENT_FILES));
    frame->m_recentCount = 0;
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->m_fileMenu->IsEnabled(ID_RECENT_FILES));

    // Tools follow the menu items of the same id.
    frame->m_fileMenu->Enable(ID_NEW, false);
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->m_toolBar->GetToolEnabled(ID_NEW));
    EXPECT_TRUE(frame->m_toolBar->GetToolEnabled(ID_SAVE));
    EXPECT_TRUE(frame->m_toolBar->GetToolEnabled(ID_HELP_CONTENTS));
}
