// The game as the window manager and the application window see it: a
// screen that gets ticks and input while no dialog is open, with a mode
// byte and the operations of a match's lifecycle. The match derives from
// it; the defaults here are what a bare game does.
#pragma once
#include <cstdint>

#include "engine/screen.h"

// What the game screen is doing.
enum : uint8_t {
    MODE_TITLE = 0,      // the title picture, no game sprites
    MODE_DEMO = 1,       // two computer players play a demo match
    MODE_PLAYING = 2,    // a match is played
    MODE_PAUSED = 3,     // paused (nothing enters it but setPaused)
    MODE_GAME_OVER = 4,  // the finished match waits for the best-results check
};

class IGame : public OEngine {
public:
    // The owner sets a mode before the first tick; MODE_TITLE until then.
    uint8_t gameMode = MODE_TITLE;

    // A bare game attached to the window manager, bank and shared lists.
    static IGame* create(OWindow* manager, OResourceBank* bank, OClipList* clips, ORectList* rects);
    IGame() = default;
    ~IGame() override = default;

    // The game loses the input to a dialog.
    virtual void pause() {}
    // Starts a new match.
    virtual void newGame() { setMode(MODE_PLAYING); }
    // Starts the demo.
    virtual void startDemo() { setMode(MODE_DEMO); }
    virtual void setPaused() { setMode(MODE_PAUSED); }
    // The finished match has been acknowledged.
    virtual void endGame() { setMode(MODE_GAME_OVER); }
    virtual void setMode(uint8_t mode) { gameMode = mode; }
    virtual uint8_t mode() const { return gameMode; }
    // The options of the settings changed.
    virtual void applyOptions() {}
    // The game gets the input back.
    virtual void resume() {}
    // Resumes the match saved in a per-user file; 1 on success.
    virtual int loadMatch(int fileNumber) {
        (void)fileNumber;
        setMode(MODE_PLAYING);
        return 0;
    }
    // Writes the running match to a per-user file; 1 when written.
    virtual int saveMatch(int fileNumber) {
        (void)fileNumber;
        return 0;
    }
    // At shutdown: the session's newest unfinished match goes to the
    // per-user file, which is removed when that match has ended; 0 when the
    // write or the removal failed, else 1. A bare game has no match.
    virtual int saveOrRemoveNewestMatch(int fileNumber) {
        (void)fileNumber;
        return 1;
    }
};
