#pragma once

/// Command ids of the main frame. Plain numbers: the menus, the toolbar and the
/// event table all refer to these values.
enum CommandId
{
    ID_NEW = 0,
    ID_OPEN = 1,
    ID_SAVE = 2,
    ID_SAVE_AS = 3,
    ID_CLOSE = 4,
    ID_PRINT = 5,
    ID_PRINT_SETUP = 6,
    ID_PAGE_SETUP = 7,
    ID_PREVIEW = 8,
    ID_RECENT_FILES = 9,
    ID_EXIT = 10,
    ID_RESIZE = 11,
    ID_ABOUT = 12,
    ID_HELP_CONTENTS = 13,
    ID_RECENT_FIRST = 500
};

/// The recent list holds at most this many files (ids 500 to 508).
constexpr int MAX_RECENT_FILES = 9;
