// Fixtures of the application window's tests: a game that records what the
// window asks of it, and a headless GWindow over the build's real archive
// with a clock, a browser launcher and per-user files of the test's own.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/window.h"
#include "engine/platform.h"
#include "engine/seal/audio.h"
#include "engine/seal/seal.h"
#include "engine/text.h"
#include "support/dialogs.h"
#include "support/fixtures.h"

namespace test {

// A recording game that also notes its mode changes and the saved matches
// it is asked to resume; loadMatch answers as told. A new match, the demo
// and a resumed match leave a finished match's result, as the real game's
// result screen does when it is left.
class ShellGame : public RecordingGame {
public:
    int loadAnswer = 0;
    GResult* result = nullptr;

    static ShellGame* create(IWndManager* manager, std::vector<std::string>* log) {
        ShellGame* game = new ShellGame;
        game->log = log;
        game->attach(manager, manager->resourceBank(), manager->clipList(), manager->rectList());
        game->result = &manager->resources->result;
        return game;
    }
    int onActivate() override { note("activate"); return 1; }
    void setMode(uint8_t mode) override {
        note("setMode " + std::to_string(mode));
        gameMode = mode;
    }
    void newGame() override {
        note("newGame");
        leaveResult();
        gameMode = MODE_PLAYING;
    }
    void startDemo() override {
        note("startDemo");
        leaveResult();
        gameMode = MODE_DEMO;
    }
    int loadMatch(int n) override {
        note("loadMatch " + std::to_string(n));
        if (loadAnswer) {
            leaveResult();
            gameMode = MODE_PLAYING;
        }
        return loadAnswer;
    }

private:
    void leaveResult() {
        if (result) result->leave();
    }
};

// The clock every TestWindow reads.
inline uint32_t& windowMillis() {
    static uint32_t now = 0;
    return now;
}
inline uint32_t readWindowMillis() { return windowMillis(); }

// The addresses the windows asked a browser for.
inline std::vector<std::string>& openedUrls() {
    static std::vector<std::string> urls;
    return urls;
}
inline int recordUrl(const char* address) {
    openedUrls().push_back(address);
    return 1;
}

// The data directory of the build and a per-user directory of the test's
// own, set for the test's lifetime; the sound kit looks for no device.
class ShellPaths {
public:
    ShellPaths() : savedData(dataDirectory), savedUser(userDirectory) {
        const char* build = getenv("SANDY_BUILD_DIR");
        textCopy(dataDirectory, (std::string(build ? build : ".") + "/").c_str());
        textCopy(userDirectory, temporaryDirectory().c_str());
        sealReset();
        ASelectOutput(AUDIO_OUTPUT_NONE);
    }
    ~ShellPaths() {
        textCopy(dataDirectory, savedData.c_str());
        textCopy(userDirectory, savedUser.c_str());
        sealReset();
        ASelectOutput(AUDIO_OUTPUT_DEVICES);
    }
    ShellPaths(const ShellPaths&) = delete;
    ShellPaths& operator=(const ShellPaths&) = delete;

private:
    std::string savedData, savedUser;
};

// A GWindow opened headless, with the real GGame or a ShellGame that writes
// into the log. Every command it runs is logged before it runs.
class TestWindow : public GWindow {
public:
    std::vector<std::string>* log = nullptr;
    bool realGame = false;

    explicit TestWindow(std::vector<std::string>* logTo, bool withRealGame = false)
        : log(logTo), realGame(withRealGame) {
        clockSource = readWindowMillis;
        urlOpener = recordUrl;
        openHeadless(640, 480);
    }
    ShellGame* shellGame() const { return realGame ? nullptr : static_cast<ShellGame*>(game); }

    // A command whose arrival ends the session instead, as a display lost
    // just before it would (-1: none).
    int endSessionAtCommand = -1;

    int doCommand(int command) override {
        if (log) log->push_back("command " + std::to_string(command));
        if ((command & 0xFF) == endSessionAtCommand) {
            finishSession();
            return 1;
        }
        return GWindow::doCommand(command);
    }

protected:
    IGame* createGame() override { return realGame ? GWindow::createGame() : ShellGame::create(this, log); }
};

}  // namespace test
