// Sandy Lobbo: program entry.
//
// Before anything else, main opens on /dev/null any standard descriptor
// the game was started without (standard_streams.h).
//
// main finds the data directory and the per-user directory (startup.cpp),
// makes the application window GWindow (window.cpp), opens it at 640x480 and
// runs its loop until the player quits, the window manager closes the
// window or a quit signal comes; the window then makes the exit's commits
// (the end of the road of a result, below): a finished match's result still
// waiting, the commits that failed earlier, the session's unfinished match
// (Autosave on) and the settings with the statistics. A commit among these
// that fails is said on standard error (by the save or removal itself, or
// by the read that found a file unreadable), and main then ends with
// status 1; a game without a per-user folder (said at start-up)
// keeps nothing and ends with 0.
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
// The roads of a frame, of a key press and of a result are told whole
// here, from one folder to the next; each folder's part of them is told in
// its own headers as well (a frame's pass in engine/window.h, the saved
// matches in match/saved_matches.h). The road of a quit signal, from the
// signal to the saved session, is told in engine/quit_signals.h.
//
// A frame.
// 1. OWindow::run (engine/window_x11.cpp) sleeps until the next deadline of
//    the 30-ms grid (waitFrame, engine/window.cpp); without the focus, or
//    while ticksIdle() says the ticks would change nothing (the window
//    manager asks the top dialog: a menu standing still), it sleeps in poll
//    until input comes instead.
// 2. Every X event waiting now becomes a hook call (the key's road below):
//    those the X library has queued already, then those a read of the
//    connection brings, so that a key pressed during the sleep acts in this
//    frame.
// 3. With the focus, onTick: GWindow::onTick (app/window.cpp) checks a
//    finished match's best result and the title's timeout, then
//    IWndManager::onTick (interface/window_manager.cpp) pops a dialog that
//    has closed (that tick goes nowhere else) or ticks the receiver: the top
//    dialog (its zoom and controls, interface/dialog.cpp) or, with none
//    open, GGame::onTick (match/match_state.cpp): the computer player, the
//    clock, the countdowns, four physics sub-steps, the heads', ball's and
//    ship's sprites, then the changed sprites redrawn into the window's
//    24-bit surface (engine/screen.cpp) and present() of those areas.
// 4. present() (engine/window.cpp) plans the areas to send;
//    presentToDisplay (engine/window_x11.cpp) converts just those into the
//    display's format (engine/display_format.cpp) and sends them, through
//    shared memory where the display offers it (engine/shared_image.cpp),
//    else with XPutImage.
//
// The pause: a dialog opened over the match (the menu, the toolbar's Help
// or Exit) pauses the game (GGame::pause). While a dialog is open the game
// gets no ticks and its picture stands; when the last one is popped, the
// game is drawn whole and resumed (GGame::resume), and the time spent in
// dialogs stays off the match clock. Without the focus nothing ticks: the
// match, the dialogs and the title's timeout stand still.
//
// A key press. X's KeyPress -> OWindow::handleEvent -> onKeyDown with the
// keysym of the key's first column -> GWindow::onKeyDown: while the game is
// the receiver the key acts on its mode first (the title starts play, the
// demo opens the menu, game over runs the best-results check) and Escape
// opens the menu over the paused match; any other key goes through the
// window manager's forwarder to the receiver: the top dialog
// (interface/dialog_input.cpp: its focused control first, else the arrows
// move the focus and Space presses) or GGame::onKeyDown
// (match/match_input.cpp), which maps the keysym to an engine key code and
// sets the human head's walking speed or starts its jump (and ends the
// serve wait); the next tick's physics moves the head. The release goes
// straight to the receiver: onKeyUp, then onChar with the typed character.
//
// A result, from a match's last point to its table on disk. Its owner is
// GResult (match/result.h: its states and its ways out); the saved matches'
// is GSavedMatches (match/saved_matches.h).
// 1. The last point. A frame's GGame::onTick (match/match_state.cpp) finds
//    the scores decide the match and enters MATCH_OVER. GResult::finish
//    first has the saved matches' owner remove every file whose record holds
//    the match's id (matchEnded; a file that cannot go, or cannot be read,
//    is kept and remembered), then makes the total the result screen shows:
//    a won match's bonuses, a World Cup's the sum of its won stages' (each
//    added at MATCH_CUP_WON, addStage).
// 2. The result screen. A click there, or after a moment a key or a move,
//    ends the match (GGame::endGame). Two players' match starts the next one
//    at once, which leaves the result with nothing to enter; it never
//    reaches the check. Otherwise the game is over, and the next
//    GWindow::onTick without a dialog runs CMD_TOP10_CHECK
//    (checkFinishedMatch, app/best_results.cpp): a result below its level's
//    table starts a new match, which leaves it; one that enters the table
//    pushes the keyboard ("Enter your name:", the remembered name) and the
//    result is asked for a name (ask).
// 3. The keyboard. Its Ok, as GWindow::popDialog pops it, confirms the name
//    to the result (confirm), whatever ends the session afterwards; the pop
//    then runs CMD_TOP10_ENTER (enterTypedName), which leaves the result
//    (leave: the name chosen in nameNow, remembered in the settings) and
//    shows the table; closing it starts a new match. A cancelled keyboard
//    starts a new match at once, with nothing entered.
// 4. The entry. GResult::write reaches the table only once no file can hold
//    the match (removeFilesOf tries a remembered file again); the table is
//    entered and written through GResultTables (the toolkit's ITop10Table
//    files). An entry whose file or table fails waits in memory (unsaved)
//    for the exit; the Top 10's Clear drops its level's.
// 5. The other ways out: a new, resumed or demo match over the result
//    screen (GGame::setState leaving MATCH_OVER calls leave), and the
//    session's end.
// 6. The exit. GWindow::onDestroy (app/window.cpp) first takes the saved
//    matches when the title never did (reading file 50 again), then makes
//    the commits in this order, each whatever failed before it:
//    - leave a finished match still waiting;
//    - retryFailedCommits: the remembered ended matches' files, then the
//      unsaved entries;
//    - with Autosave on, file 0: the newest running match with its id, or
//      its removal once that match has ended;
//    - the settings, file 50, only by the copy that holds the saved
//      matches.
//    So an exit cut after any commit counts each result once at most: an
//    entry is written only once no file can resume its match, and file 50,
//    whose total a World Cup point saved without its own may take, only
//    after the files it speaks of.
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
