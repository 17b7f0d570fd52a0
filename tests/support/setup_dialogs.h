// Fixtures for the tests of the game's own dialogs: a window manager that
// can ask questions (its alerts are bare test dialogs that a test answers),
// a game that logs what it is told, and the player's taps and clicks.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/platform.h"
#include "match/settings.h"
#include "support/dialogs.h"

namespace test {

// A window manager whose questions are asked: each alert is an empty test
// dialog, recorded with its texts, that answer() closes with Ok or Cancel.
class AskingManager : public TestWndManager {
public:
    struct Asked {
        std::string title, text;
        int kind, command;
    };
    std::vector<Asked> asked;

    IInterface* makeAlert(const char* title, const char* text, uint8_t kind, int command) override {
        asked.push_back({title, text, kind, command});
        return TestDialog::create(this, ORect(270, 200, 369, 279), nullptr, int16_t(command));
    }
    // Closes the open alert with Ok (or Cancel) and ticks until it is popped.
    void answer(bool okChosen) {
        IInterface* alert = topDialog();
        ASSERT_NE(alert, nullptr);
        tickThrough(*this);  // its opening
        alert->cancelled = okChosen ? 0 : 1;
        alert->setState(DIALOG_CLOSING);
        for (int i = 0; i < 12 && topDialog() == alert; ++i) onTick(30);
        ASSERT_NE(topDialog(), alert) << "the alert was popped";
    }
};

// A game in the manager, made the receiver, logging what it is told.
template <typename Manager>
struct GameDialogs {
    std::vector<std::string> log;
    Manager manager;
    RecordingGame* game = nullptr;
    GSettings& settings = *manager.resources->settings;

    GameDialogs() {
        game = RecordingGame::create(&manager, &log);
        manager.game = game;
        manager.doCommand(CMD_FOCUS_GAME);
        manager.commands.clear();
    }

    // Pushes the dialog and ticks it through its opening.
    template <typename T>
    T* open(T* dialog) {
        manager.pushDialog(dialog);
        tickThrough(manager);
        EXPECT_EQ(dialog->state, DIALOG_ACTIVE);
        return dialog;
    }
    void tap(uint32_t code) {
        manager.onKeyDown(keysym(code));
        manager.onKeyUp(keysym(code));
    }
    // A pointer press and release in the middle of the control.
    void click(const IControl* control) {
        const int16_t x = int16_t((control->rect.left + control->rect.right) / 2);
        const int16_t y = int16_t((control->rect.top + control->rect.bottom) / 2);
        manager.onPointerDown(x, y);
        manager.onPointerUp(x, y);
    }
    // Ticks until every dialog has closed and been popped.
    void closeOut() {
        for (int i = 0; i < 40 && manager.dialogs->count > 0; ++i) manager.onTick(30);
        ASSERT_EQ(manager.dialogs->count, 0);
    }
    // The settings as stored in their file.
    std::vector<uint8_t> stored() const {
        std::vector<uint8_t> bytes(GSettings::RECORD_SIZE);
        settings.write(bytes.data());
        return bytes;
    }
};

// The width of a rectangle (inclusive edges).
inline int widthOf(const ORect& r) { return r.right - r.left + 1; }

}  // namespace test
