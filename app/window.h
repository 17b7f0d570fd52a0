// The application window: the window manager with this game's own start-up
// and shutdown, the title screen and its timeout, the application commands,
// and the presses it takes before the game sees them.
//
// Its place on the road of a frame and of a key press (told whole at the
// top of app/main.cpp): onTick comes before the window manager's, and the
// key and pointer presses reach it before the receiver.
//
// Where the session's state lives, who writes it, and when it goes:
// - The mode (title, demo, playing, game over): the game's mode byte, set by
//   the game's own operations, which the commands here call; the title is
//   left once and never comes back.
// - The match: the game's state byte, score and clock (match/game.h), set
//   by its frames; a new match, the demo or a resumed one replaces it. Its
//   record holds its id, which every file it is saved in carries.
// - The dialogs: the window manager's stack, pushed by the commands, popped
//   once closed (popDialog); the name entry's keyboard is nameEntry from its
//   push until its pop, where its Ok hands the name to the result.
// - The running total and a finished match's result: resources->result
//   (match/result.h), the only writer of the total; the match reports its
//   points, stages and end to it, and result.h lists the ways out of a
//   finished match. The road of a result is told in app/main.cpp.
// - The remembered name: the settings' playerName, written when a result is
//   entered under a name, kept in file 50.
// - The saved matches (file 0, kept at exit with Autosave on; file 10000,
//   the match the demo put aside) and their lock: resources->savedMatches
//   (match/saved_matches.h), their one owner, which removes every file of a
//   match the moment it ends. This copy takes them as its title gives way,
//   or at exit when it never left the title (takeSavedMatches).
// - The settings with the statistics: resources->settings, read at start-up
//   and read again as the saved matches are taken, changed by the dialogs
//   and the match, written at exit (file 50) by the copy of the game that
//   holds the saved matches.
#pragma once
#include <cstdint>

#include "engine/platform.h"
#include "interface/window_manager.h"
#include "match/result.h"

class IKeyboardWnd;

class GWindow : public IWndManager, public GResultName {
public:
    enum : uint32_t {
        BACKGROUND_COLOUR = 0x3098F8,  // what every receiver fills its dirty areas with
        TITLE_TIMEOUT_MS = 5000,       // the title ends by itself after this time
    };
    enum : int16_t { HOME_CORNER_X = 525, HOME_CORNER_Y = 464 };  // a press beyond both opens the home page
    enum : int { NAME_ENTRY_LIMIT = 25 };  // characters a name typed for the best results may have

    uint32_t startTime = 0;  // when start-up ended; the title's timeout counts from it
    // A save at exit failed (the settings, the saved match or its removal, a
    // best-results table entered then, or one that failed earlier and again
    // then): the exit status is then 1. Never set without a per-user
    // folder, where nothing was meant to be kept.
    bool exitSaveFailed = false;
    // The name entry's keyboard from its push until its pop, else none.
    IKeyboardWnd* nameEntry = nullptr;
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
    // Takes the saved matches, unless the title did, and then leaves a
    // finished match (its result entered when it qualifies), tries
    // again the commits that failed before, then (autosave on) keeps the
    // session's newest unfinished match in file 0 or removes file 0 when
    // that match has ended, then writes the settings unless another copy
    // holds the saved matches; notes in exitSaveFailed and exitStatus
    // whether any of these saves failed. Draws nothing and makes no X call:
    // the display may be gone.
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
    // when handled. Afterwards the receiver fills with the background
    // colour.
    int doCommand(int command) override;
    // A dialog cancelled over a finished match starts a new match; the name
    // entry's Ok confirms its name to the result; then the window manager
    // pops the dialog (presenting the window) and runs its command.
    int popDialog() override;

    // Acts on the game's mode while the game is the receiver: the title
    // starts play, the demo opens the menu, game over checks the best
    // results; 1 when it acted.
    int actOnGameMode();

    // Best results (best_results.cpp).
    // CMD_TOP10_CHECK: a finished match's result that enters the level's
    // table asks for a name on the on-screen keyboard; any other leaves the
    // match, and a new one starts.
    void checkFinishedMatch();
    // CMD_TOP10_ENTER: the keyboard's Ok has confirmed the name: the result
    // is entered under it and the table shown.
    void enterTypedName();
    // Pushes the level's best-results table, which runs the command when it
    // closes.
    void showBestResults(int command);
    // The name a finished match's result is entered under, as the result
    // asks for it: the remembered name as the keyboard offers it
    // (offeredName), and the keyboard's field as its Ok would take it
    // (typedName; none after its Cancel, or without a keyboard).
    const char* offeredName() override;
    const char* typedName() override;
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

private:
    char offered[NAME_BUFFER_SIZE] = {};  // what offeredName gives
    char typed[NAME_BUFFER_SIZE] = {};    // what typedName gives
    bool savedMatchesAsked = false;       // takeSavedMatches has run

    // The saved matches become this copy's the first time it asks for them:
    // as its title gives way, before anything is decided from the settings,
    // or at exit when the title never gave way. Another copy on the same
    // folder may have kept its session in file 50 since this one read it at
    // start-up: writing back what start-up read would set that copy's
    // statistics back, so the settings are read again now and take effect
    // (the language, the sound toggle), as long as the game still stands on
    // its title. Nothing the title lets a player change is lost by that:
    // every press on it leaves it. A copy refused the saved matches keeps
    // what start-up read, and no settings at exit.
    void takeSavedMatches();
    // What the settings just read from file 50 set at once: the text
    // table's language and the music; no match started in this run yet.
    void takeUpSettings();
};
