// Close and the unsaved-changes guard: MainFrame methods that every document-replacing command runs first.
#include "app/MainFrame.h"
#include "canvas/ImageCanvas.h"

#include <wx/msgdlg.h>

bool MainFrame::CloseDocument()
{
    if (m_canvas->IsModified())
    {
        const int answer = wxMessageBox(_("Document has been modified. Save it?"), "Pixwell",
                                        wxYES_NO | wxCANCEL | wxICON_EXCLAMATION, nullptr);
        if (answer == wxYES)
        {
            SaveDocument();
            // The save reports its own failure; the modified flag tells whether it happened.
            if (m_canvas->IsModified())
                return false;
        }
        else if (answer == wxCANCEL)
        {
            return false;
        }
    }
    m_fileName.clear();
    ShowBlankImage(BLANK_IMAGE_SIZE);
    return true;
}
