#pragma once

#include "app/MainFrame.h"

/// What tests reach inside the main frame: the document's name, which only
/// a dialog sets, and the hidden help window.
class FrameAccess
{
public:
    static HelpFrame* Help(MainFrame* frame) { return frame->m_helpFrame; }
    /// Names the document, as an open or a Save As would.
    static void SetFileName(MainFrame* frame, const wxString& path) { frame->m_fileName = path; }
};
