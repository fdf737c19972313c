#include "app/FileDropTarget.h"

#include "app/DroppedFiles.h"
#include "app/MainFrame.h"
#include "app/ModalDialogWatch.h"

FileDropTarget::FileDropTarget(MainFrame& frame) : m_frame(frame)
{
}

bool FileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names)
{
    // On Wayland the toolkit refuses drops while a modal dialog is shown, on
    // X11 it hands them over. The refusal can only come here: wxGTK turns a
    // wxDragNone from OnDragOver into a move.
    if (ModalDialogWatch::AnyShown() || DroppedFileToOpen(names).empty())
        return false;
    // The unsaved-changes question and the load error are modal: run from
    // inside the toolkit's drop handler, their loop would keep the source
    // waiting for the drop's answer until the user closed them.
    MainFrame* frame = &m_frame;
    frame->CallAfter([frame, names] { frame->OpenDroppedFiles(names); });
    return true;
}
