#pragma once

#include <wx/dnd.h>

class MainFrame;

/// Takes the files that a file manager, or any program offering a list of
/// file URIs, drops on a window of the main frame, and has the frame open them.
class FileDropTarget : public wxFileDropTarget
{
public:
    explicit FileDropTarget(MainFrame& frame);

    /// Refuses a drop that holds no local file, or comes while a modal dialog
    /// is shown; the frame opens the others once the drop has been answered.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

private:
    MainFrame& m_frame;
};
