// The application window: the window manager with this game's own start-up
// and shutdown, the title screen and its timeout, the application commands,
// and the presses it takes before the game sees them.
//
// Road of a key press: OWindow::run -> GWindow::onKeyDown, which starts play
// on the title screen, opens the menu in the demo or on Escape, and runs the
// best-results check in game-over mode; any other key goes through the
// window manager's forwarder to the receiver (the game or the top dialog).
// Road of a finished match: the game enters game-over mode, the next tick
// (or press) runs CMD_TOP10_CHECK, and every way out of it starts a new match.
// A finished match left before that check (the session ends, the menu starts
// the demo or a new match) enters a qualifying total under the remembered
// name first (enterFinishedResult).
#pragma once
#include <cstdint>

#include "engine/platform.h"
#include "interface/window_manager.h"

class GWindow : public IWndManager {
public:
    enum : uint32_t {
        BACKGROUND_COLOUR = 0x3098F8,  // what every receiver fills its dirty areas with
        TITLE_TIMEOUT_MS = 5000,       // the title ends by itself after this time
    };
    enum : int16_t { HOME_CORNER_X = 525, HOME_CORNER_Y = 464 };  // a press beyond both opens the home page

    uint32_t startTime = 0;  // when start-up ended; the title's timeout counts from it
    // A save at exit failed (the settings, the saved match or its removal, a
    // best-results table entered then): main ends with status 1. Never set
    // without a per-user folder, where nothing was meant to be kept.
    bool exitSaveFailed = false;
    // The clock and the browser launcher; a test hands in its own.
    uint32_t (*clockSource)() = currentMillis;
    int (*urlOpener)(const char* address) = openUrl;

    GWindow() = default;
    // Deletes the game (its sound module stops first), then the window
    // manager's objects.
    ~GWindow() override;

    // The window manager's set-up, the settings of file 50, the language,
    // the game on its title screen as the receiver; always 1.
    int onCreate() override;
    // Enters a name still being typed for the best results, or a qualifying
    // total of a finished match not checked yet, then (autosave on) keeps
    // the session's newest unfinished match in file 0 or removes file 0
    // when that match has ended, then writes the settings; notes in
    // exitSaveFailed whether any of these saves failed. Draws nothing and
    // makes no X call: the display may be gone.
    void onDestroy() override;
    // The best-results check of a finished match, the title's timeout, then
    // the window manager's tick.
    void onTick(uint16_t periodMs) override;
    // While the game is the receiver, a press acts on the mode first; the
    // home-page corner opens the maker's page in every mode.
    void onPointerDown(int16_t px, int16_t py) override;
    // While the game is the receiver, a key acts on the mode first, and
    // Escape opens the menu; anything else goes to the receiver.
    void onKeyDown(uint32_t keysym) override;
    // Runs an application command (low byte) or the window manager's; 1
    // when handled. A new match or the demo first enters the result of a
    // finished match left unchecked. Afterwards the receiver fills with the
    // background colour.
    int doCommand(int command) override;
    // A dialog cancelled over a finished match starts a new match; then the
    // window manager pops it.
    int popDialog() override;

    // Acts on the game's mode while the game is the receiver: the title
    // starts play, the demo opens the menu, game over checks the best
    // results; 1 when it acted.
    int actOnGameMode();

    // Best results (best_results.cpp).
    // CMD_TOP10_CHECK: a total that enters the level's table asks for a name
    // on the on-screen keyboard; any other total starts a new match.
    void checkBestResult();
    // CMD_TOP10_ENTER: enters the typed name and the total, remembers the
    // name, writes the table and shows it; the total becomes 0.
    void enterBestResult();
    // The entry without the table shown: nameBuffer and the total go into
    // the level's table, the name is remembered, the total becomes 0; false
    // when the table could not be written.
    bool recordBestResult();
    // At shutdown: a name-entry keyboard still open enters its field's text
    // as its Ok would; one whose Cancel was chosen enters nothing. False
    // when the table could not be written.
    bool enterOpenNameEntry();
    // Every way out of a finished match that its best-results check has not
    // seen (the session's end, a new match, the demo, Pick game's Ok): a
    // total that enters the level's table (one player) is entered under the
    // remembered name as the name entry's Ok would enter it, without the
    // table shown; whatever it was, the match's total is then spent. Nothing
    // while the game stands elsewhere or the name entry is open (its own Ok
    // or Cancel decides). Draws nothing and makes no X call. False when the
    // table could not be written.
    bool enterFinishedResult();
    // CMD_PUBLISH: opens the contest's address with the level's best result
    // encoded; nothing without a table file.
    void publishBestResult();
    // The code of a submission line: three decimal digits a byte of its two
    // check bytes and its bytes; false (and an empty text) when the code
    // would not fit `size` bytes with its terminator.
    static bool encodeResult(const char* line, char* out, int size);
    // The contest's number of the settings' level (EasyRide and Master both 4).
    int contestLevelCode() const;

protected:
    // The game of this window: the match over the shared bank, lists and resources.
    virtual IGame* createGame();
};
