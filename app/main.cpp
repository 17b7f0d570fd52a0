// Sandy Lobbo: program entry.
//
// Before anything else, main opens on /dev/null any standard descriptor
// the game was started without (standard_streams.h).
//
// main finds the data directory and the per-user directory (startup.cpp),
// makes the application window GWindow (window.cpp), opens it at 640x480 and
// runs its loop until the player quits, the window manager closes the
// window or a quit signal comes; the window then enters a best result still
// waiting (a name being typed, a finished match not checked yet, or an entry
// whose table could not be written before), keeps the session's unfinished
// match (Autosave on) and writes the settings with the statistics. A save
// among these that fails is said on standard error by the save itself, and
// main then ends with status 1; a game without a per-user folder (said at
// start-up) keeps nothing and ends with 0.
//
// Other ends: no data directory prints "Error open resource. Please
// reinstall. " on standard output and gives -1. A window whose image cannot
// be made gives two lines on standard error, the window's own ("OWindow:
// Cannot create Image Structure") and main's through showError, and status
// 1; the other fatal failures of the display (a screen with no visual the
// game can draw on, the icon, a window property or the image's memory, a
// display gone or an X error later) end the game with status 1 from inside
// the window's code.
//
// The road of a frame and of a key press, whole and told only here (the
// other folders' opening comments and the README point to it):
//
// A frame. 1. OWindow::run (engine/window_x11.cpp) sleeps until the next
// deadline of the 30-ms grid (waitFrame, engine/window.cpp); without the
// focus, or while ticksIdle() says the ticks would change nothing (the
// window manager asks the top dialog: a menu standing still), it sleeps in
// poll until input comes instead. 2. Every X event waiting now becomes a
// hook call (the key's road below): those the X library has queued
// already, then those a read of the connection brings, so that a key
// pressed during the sleep acts in this frame. 3. With the focus, onTick:
// GWindow::onTick (app/window.cpp) checks a finished match's best result
// and the title's timeout, then IWndManager::onTick
// (interface/window_manager.cpp) pops a dialog that has closed (that tick
// goes nowhere else) or ticks the receiver: the top dialog (its zoom and
// controls, interface/dialog.cpp) or, with none open, GGame::onTick
// (match/match_state.cpp): the computer player, the clock, the countdowns,
// four physics sub-steps, the heads', ball's and ship's sprites, then the
// changed sprites redrawn into the window's 24-bit surface
// (engine/screen.cpp) and present() of those areas. 4. present()
// (engine/window.cpp) plans the areas to send; presentToDisplay
// (engine/window_x11.cpp) converts just those into the display's format
// (engine/display_format.cpp) and sends them, through shared memory where
// the display offers it (engine/shared_image.cpp), else with XPutImage.
//
// The pause: a dialog opened over the match (the menu, the toolbar's Help
// or Exit) pauses the game (GGame::pause). While a dialog is open
// the game gets no ticks and its picture stands; when the last one is
// popped, the game is drawn whole and resumed (GGame::resume), and the time
// spent in dialogs stays off the match clock. Without the focus nothing
// ticks: the match, the dialogs and the title's timeout stand still.
//
// A key press. X's KeyPress -> OWindow::handleEvent -> onKeyDown with the
// keysym of the key's first column -> GWindow::onKeyDown: while the game is
// the receiver the key acts on its mode first (the title starts play, the
// demo opens the menu, game over runs the best-results check) and Escape
// opens the menu over the paused match; any other key goes through the
// window manager's forwarder to the receiver: the top dialog
// (interface/dialog_input.cpp: its focused control first, else the arrows
// move the focus and Space presses)
// or GGame::onKeyDown (match/match_input.cpp), which maps the keysym to an
// engine key code and sets the human head's walking speed or starts its
// jump (and ends the serve wait); the next tick's physics moves the head.
// The release goes straight to the receiver: onKeyUp, then onChar with
// the typed character.
#include "app/startup.h"
#include "app/window.h"
#include "engine/platform.h"
#include "engine/standard_streams.h"
#include "engine/write_signals.h"

int main(int argc, char** argv) {
    openClosedStandardStreams();
    ignoreWriteSignals();
    if (startUp(argc > 0 ? argv[0] : nullptr) != 0) return -1;

    GWindow window;
    if (!window.create("Sandy Lobbo", "Sandy Lobbo", 640, 480, 0)) {
        showError("Cannot innitialize the application! Please reinstall.");
        return 1;
    }
    window.prepareRun();
    window.run();
    return window.exitStatus;
}
