// Fixtures for the dialog tests: a headless window manager over the
// synthetic skin and font bank, a game that records what it is told, a
// dialog built by a test, and a button that records its input.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "interface/dialog.h"
#include "interface/standard_controls.h"
#include "interface/theme.h"
#include "interface/window_manager.h"
#include "match/game_base.h"
#include "match/resources.h"
#include "support/font_bank.h"

namespace test {

// The X keysym of an engine key.
inline uint32_t keysym(uint32_t code) { return keysymFromKeyCode(code); }

// A game that writes every call it gets into a log.
class RecordingGame : public IGame {
public:
    std::vector<std::string>* log = nullptr;
    // Called by the destructor, while the game still exists.
    std::function<void(RecordingGame&)> onDestroyed;

    static RecordingGame* create(IWndManager* manager, std::vector<std::string>* log) {
        RecordingGame* game = new RecordingGame;
        game->log = log;
        game->attach(manager, manager->resourceBank(), manager->clipList(), manager->rectList());
        return game;
    }
    ~RecordingGame() override {
        if (onDestroyed) onDestroyed(*this);
        note("deleted");
    }

    void note(const std::string& what) {
        if (log) log->push_back(what);
    }
    int onTick() override { note("tick"); return 1; }
    int onKeyDown(uint32_t k) override { note("keyDown " + std::to_string(k)); return 1; }
    int onKeyUp(uint32_t k) override { note("keyUp " + std::to_string(k)); return 1; }
    int onChar(int8_t c) override { note("char " + std::to_string(c)); return 1; }
    int onPointerDown(int16_t x, int16_t y) override { return point("pointerDown", x, y); }
    int onPointerAux(int16_t x, int16_t y) override { return point("pointerAux", x, y); }
    int onPointerUp(int16_t x, int16_t y) override { return point("pointerUp", x, y); }
    int onPointerMove(int16_t x, int16_t y) override { return point("pointerMove", x, y); }
    void pause() override { note("pause"); }
    void newGame() override { note("newGame"); }
    void startDemo() override { note("startDemo"); }
    void applyOptions() override { note("applyOptions"); }
    void resume() override { note("resume"); }
    int saveMatch(int n) override { note("saveMatch " + std::to_string(n)); return 1; }
    int saveOrRemoveNewestMatch(int n) override { note("saveOrRemoveNewestMatch " + std::to_string(n)); return 1; }

private:
    int point(const char* what, int16_t x, int16_t y) {
        note(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
        return 1;
    }
};

// A headless window manager whose bank is the synthetic skin and font.
// Every command it runs is recorded (and noted in the log, when given)
// before the window manager runs it.
class TestWndManager : public IWndManager {
public:
    std::vector<int> commands;
    std::vector<std::string>* log = nullptr;

    explicit TestWndManager(int lastImage = FONT_LAST_IMAGE) : lastImage_(lastImage) { openHeadless(640, 480); }

    int onCreate() override {
        IWndManager::onCreate();
        // The data directory is not there in the tests: the bank made from
        // it is swapped for the synthetic one, and the theme looks there too.
        delete bank;
        bank = makeFontBank(lastImage_).release();
        resources->theme->bank = bank;
        return 1;
    }
    int doCommand(int command) override {
        commands.push_back(command);
        if (log) log->push_back("command " + std::to_string(command));
        return IWndManager::doCommand(command);
    }
    const ITheme& theme() const { return *resources->theme; }

private:
    int lastImage_;
};

// A dialog whose controls a test adds in its onOpen.
class TestDialog : public IInterface {
public:
    ORect layout;
    std::function<void(TestDialog&)> build;
    bool* deleted = nullptr;
    int activations = 0;

    static TestDialog* create(IWndManager* manager, const ORect& r, std::function<void(TestDialog&)> build,
                              int16_t command = 0, int capacity = 20) {
        TestDialog* dialog = new TestDialog;
        dialog->layout = r;
        dialog->build = std::move(build);
        dialog->attach(manager, capacity, command);
        return dialog;
    }
    ~TestDialog() override {
        if (deleted) *deleted = true;
    }

    int onActivate() override { return ++activations, 1; }
    int onOpen() override {
        rect = layout;
        IInterface::onOpen();
        if (build) build(*this);
        setState(DIALOG_OPENING);
        return 1;
    }

    // Sets the control up, optionally in another state, and appends it; a
    // control the full list refuses is deleted (none is returned).
    template <typename T>
    T* add(T* control, const ORect& r, const char* text = nullptr, uint8_t controlState = CONTROL_NORMAL) {
        control->setup(r, text);
        if (controlState != CONTROL_NORMAL) control->setState(controlState);
        if (appendControl(control)) return control;
        delete control;
        return nullptr;
    }
    const ITheme* theme() const { return manager()->resources->theme; }
    IButton* button(const ORect& r, const char* text = "Ok") { return add(IButton::create(theme(), 8), r, text); }
    IControl* at(int i) const { return controls->items[i]; }
};

// A button that counts the input its dialog gives it.
class RecordingButton : public IButton {
public:
    int moves = 0, downs = 0, ups = 0, keys = 0;
    int consumeKeys = 0;  // what onKeyDown answers

    static RecordingButton* create(const ITheme* theme) { return makeControl<RecordingButton>(theme, 8); }
    int onPointerMove(int16_t, int16_t) override { return ++moves, 0; }
    int onPointerDown(int16_t, int16_t) override { return ++downs, 0; }
    int onPointerUp(int16_t, int16_t) override { return ++ups, 0; }
    int onKeyDown(uint32_t) override { return ++keys, consumeKeys; }
};

// Ticks the window manager through a dialog's ten frames of opening or closing.
inline void tickThrough(IWndManager& manager, int frames = 10) {
    for (int i = 0; i < frames; ++i) manager.onTick(30);
}

// A window manager that cannot make alerts: every question counts as Cancel.
class SilentManager : public TestWndManager {
public:
    IInterface* makeAlert(const char*, const char*, uint8_t, int) override { return nullptr; }
};

}  // namespace test
