// Command numbers passed to OWindow::doCommand: 0-11 are the window
// manager's, the others the application's. Only the low byte counts.
#pragma once

enum : int {
    CMD_NONE = 0,
    CMD_NEW_GAME = 1,
    CMD_DEMO = 2,
    CMD_FOCUS_GAME = 3,
    CMD_APPLY_OPTIONS = 4,
    CMD_QUIT = 5,
    CMD_CONFIRM_NEW_GAME = 8,
    CMD_ASK_NEW_GAME = 9,
    CMD_ASK_CLEAR = 10,
    CMD_EXIT = 11,
    CMD_TOP10_CHECK = 100,
    CMD_TOP10_ENTER = 101,
    CMD_START = 102,
    CMD_MENU = 103,
    CMD_OPTIONS = 104,
    CMD_TOP10 = 105,
    CMD_PUBLISH = 106,
    CMD_PICK_GAME = 107,
    CMD_ABOUT = 108,
    CMD_HELP = 109,
    CMD_LANGUAGE = 113,
    CMD_STATISTICS = 114,
    CMD_CONTINUE = 116,
};
