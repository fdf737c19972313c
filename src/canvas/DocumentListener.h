#pragma once

/// Told by the canvas after each edit of its image, so that whatever shows the
/// document's state (the frame's title and commands) can follow it.
class DocumentListener
{
public:
    virtual void DocumentChanged() = 0;

protected:
    ~DocumentListener() = default;
};
