// The on-screen keyboard: its layout, the character keys under CAPS and
// SHIFT, the editing keys, the name limit and the ways out.
#include <gtest/gtest.h>

#include <string>

#include "engine/commands.h"
#include "engine/text.h"
#include "interface/keyboard.h"
#include "support/setup_dialogs.h"

namespace {

// Fixture combining gtest with the GameDialogs helper, which supplies the manager, open(), tap(),
// click() and closeOut() used below.
struct Keyboard : ::testing::Test, test::GameDialogs<test::TestWndManager> {
    IKeyboardWnd* keyboard = nullptr;

    // Opens the keyboard on the manager's name buffer holding `name`.
    IKeyboardWnd& start(const char* name, uint8_t maxLength = 25) {
        // The keyboard edits the manager's name buffer itself. It is created with CMD_TOP10_ENTER,
        // which ReturnConfirmsAndEscapeCancels shows is recorded on confirming, and CMD_NONE
        // otherwise.
        textCopy(manager.nameBuffer, name);
        keyboard = open(IKeyboardWnd::create(&manager, CMD_TOP10_ENTER, manager.nameBuffer, maxLength,
                                             "Enter your name:"));
        return *keyboard;
    }
    // A pointer press on key i, the frame that acts on it, and the release.
    void press(int i) {
        const IControl* key = keyboard->keys[i];
        const int16_t x = int16_t((key->rect.left + key->rect.right) / 2);
        const int16_t y = int16_t((key->rect.top + key->rect.bottom) / 2);
        manager.onPointerDown(x, y);
        manager.onTick(30);
        manager.onPointerUp(x, y);
    }
    // The character key that shows c in the lower-case table.
    static int keyOf(char c) { return int(std::string("1234567890-qwertyuiop=asdfghjkl;/zxcvbnm,.'\\").find(c)); }
    void type(const char* lower) {
        // Presses each character's key in turn; upper-case needs SHIFT or CAPS first.
        for (const char* c = lower; *c; ++c) press(keyOf(*c));
    }
    // Escape, and the ticks until the keyboard is gone.
    void dismiss() {
        tap(KEY_ESCAPE);
        closeOut();
    }
    std::string field() const { return keyboard->edit->text; }
    std::string captions() const {
        std::string all;
        // Concatenates the captions of the CHAR_KEYS character keys, for comparison with LOWER or
        // UPPER one character per key.
        for (int i = 0; i < IKeyboardWnd::CHAR_KEYS; ++i) all += keyboard->keys[i]->text;
        return all;
    }
};

const char LOWER[] = "1234567890-qwertyuiop=asdfghjkl;/zxcvbnm,.'\\";
// Pairs position by position with LOWER: '1' with '!' at 0, 'q' with 'Q' at 11, '\\' with '`' at
// 43.
const char UPPER[] = "!@#$%^&*()_QWERTYUIOP+ASDFGHJKL:?ZXCVBNM<>\"`";

TEST_F(Keyboard, OpensWithTheNameToEditAndTheFocusOnOk) {
    start("Lobbo");
    EXPECT_EQ(field(), "Lobbo");
    // The cursor starts after the 5 characters of "Lobbo".
    EXPECT_EQ(keyboard->edit->cursor(), 5);
    EXPECT_EQ(keyboard->edit->state, CONTROL_FOCUSED);
    EXPECT_STREQ(keyboard->titleFrame->text, "Enter your name:");
    // Both the field and Ok show as focused.
    EXPECT_EQ(keyboard->okButton->state, CONTROL_FOCUSED);
    EXPECT_EQ(captions(), LOWER);
    for (IKeybButton* key : keyboard->keys) EXPECT_EQ(key->state, CONTROL_DISABLED) << "keys rest out of the focus";
    // Dismissing first, so the second start() opens on an empty stack.
    dismiss();
    start("");
    EXPECT_EQ(field(), "");
    EXPECT_EQ(keyboard->edit->cursor(), 0);
}

TEST_F(Keyboard, KeysStandInRowsUnderTheField) {
    start("");
    // The glyph of "!" is 6 high: keys are 9 pixels square.
    const int k = 9;
    const ORect& d = keyboard->rect;
    // 11 keys across plus 40: 11 * 9 + 40 = 139.
    EXPECT_EQ(test::widthOf(d), 11 * k + 40);
    // 6 * 9 + 140 = 194 pixels high.
    EXPECT_EQ(d.bottom - d.top + 1, 6 * k + 140);
    const ORect& f = keyboard->edit->rect;
    EXPECT_EQ(f.top, d.top + 28);
    // The field is 20 narrower than the dialog.
    EXPECT_EQ(test::widthOf(f), test::widthOf(d) - 20);
    const ORect& first = keyboard->keys[0]->rect;
    EXPECT_EQ(first.top, f.bottom + 20);
    // 44 keys, 11 to a row. A nonzero i % 11 means key i continues the row of key i - 1.
    for (int i = 1; i < 44; ++i) {
        const ORect& r = keyboard->keys[i]->rect;
        const ORect& before = keyboard->keys[i - 1]->rect;
        if (i % 11) {
            EXPECT_EQ(r.left, before.right + 1) << "keys of a row touch: " << i;
            EXPECT_EQ(r.top, before.top);
        } else {
            EXPECT_EQ(r.top, before.bottom + 2) << "rows lie a pixel apart: " << i;
            EXPECT_EQ(r.left, first.left);
        }
    }
    const ORect& caps = keyboard->keys[IKeyboardWnd::KEY_CAPS]->rect;
    const ORect& bsp = keyboard->keys[IKeyboardWnd::KEY_BSP]->rect;
    // The block of keys is 4k + 4 high: CAPS stands right below it.
    EXPECT_EQ(caps.top, first.top + 4 * k + 4);
    // Backspace stands below CAPS with the same one-pixel gap as the rows.
    EXPECT_EQ(bsp.top, caps.bottom + 2);
    EXPECT_EQ(keyboard->keys[IKeyboardWnd::KEY_SHIFT]->rect.left, caps.right + 1);
    // left - right - 1 = 10 pixels between Ok and Cancel.
    EXPECT_EQ(keyboard->okButton->rect.right, keyboard->cancelButton->rect.left - 11);
}

TEST_F(Keyboard, CharacterKeysTypeOnTheNextFrameAndReplaceTheRememberedName) {
    start("Lobbo");
    const IControl* q = keyboard->keys[keyOf('q')];
    // Pressed near the key's top-left corner, not its centre: any point inside the key counts.
    const int16_t x = int16_t(q->rect.left + 2), y = int16_t(q->rect.top + 2);
    manager.onPointerDown(x, y);
    EXPECT_EQ(field(), "Lobbo") << "nothing before the frame";
    EXPECT_EQ(q->state, CONTROL_PRESSED);
    manager.onTick(30);
    // The first typed character replaces the whole remembered name.
    EXPECT_EQ(field(), "q");
    manager.onPointerUp(x, y);
    EXPECT_EQ(q->state, CONTROL_DISABLED) << "the release only puts the key back";
    // Later characters append to it.
    type("we");
    EXPECT_EQ(field(), "qwe");
}

TEST_F(Keyboard, ShiftTypesOneCapitalAndCapsStays) {
    struct Case {
        const char* what;
        std::vector<int> keys;  // key indices pressed in turn
        const char* text;
        uint32_t caps, shift;
        const char* captions;
    } cases[] = {
        {"shift then a letter", {IKeyboardWnd::KEY_SHIFT, keyOf('q'), keyOf('w')}, "Qw", 0, 0, LOWER},
        {"shift shows the upper captions", {IKeyboardWnd::KEY_SHIFT}, "", 0, 1, UPPER},
        {"shift twice is off", {IKeyboardWnd::KEY_SHIFT, IKeyboardWnd::KEY_SHIFT, keyOf('1')}, "1", 0, 0, LOWER},
        {"caps stays on", {IKeyboardWnd::KEY_CAPS, keyOf('q'), keyOf('1')}, "Q!", 1, 0, UPPER},
        {"caps then shift", {IKeyboardWnd::KEY_CAPS, IKeyboardWnd::KEY_SHIFT, keyOf('q'), keyOf('w')}, "qW", 1, 0,
         UPPER},
        {"caps turns shift off", {IKeyboardWnd::KEY_SHIFT, IKeyboardWnd::KEY_CAPS, keyOf('a')}, "A", 1, 0, UPPER},
        {"the last row", {keyOf('\\'), IKeyboardWnd::KEY_SHIFT, keyOf('\\')}, "\\`", 0, 0, LOWER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start("");
        // Each case starts on a fresh keyboard and ends with dismiss(), so no CAPS or SHIFT state
        // carries over.
        for (int i : c.keys) press(i);
        EXPECT_EQ(field(), c.text);
        EXPECT_EQ(keyboard->capsLock, c.caps);
        EXPECT_EQ(keyboard->shiftOn, c.shift);
        EXPECT_EQ(captions(), c.captions);
        // The CAPS and SHIFT keys' checked flags mirror the keyboard's two modes.
        EXPECT_EQ(keyboard->keys[IKeyboardWnd::KEY_CAPS]->checked, c.caps);
        EXPECT_EQ(keyboard->keys[IKeyboardWnd::KEY_SHIFT]->checked, c.shift);
        dismiss();
    }
}

TEST_F(Keyboard, ACheckedKeyIsDrawnPressed) {
    start("");
    press(IKeyboardWnd::KEY_CAPS);
    IKeybButton* caps = keyboard->keys[IKeyboardWnd::KEY_CAPS];
    OSurface* surface = manager.surface;
    const ORect& r = caps->rect;
    // The bevel's top-left corner piece in the pressed palette.
    const uint32_t pressed = manager.theme().statePalette[CONTROL_PRESSED][test::skinIndex(4, 0, 0)];
    const uint32_t normal = manager.theme().statePalette[CONTROL_NORMAL][test::skinIndex(4, 0, 0)];
    surface->lock();
    caps->draw(surface);
    surface->unlock();
    EXPECT_EQ(surface->colourAt(r.left, r.top), pressed);
    EXPECT_EQ(caps->state, CONTROL_DISABLED) << "the stored state stays";
    // A second CAPS press turns caps lock off again.
    press(IKeyboardWnd::KEY_CAPS);
    surface->lock();
    caps->draw(surface);
    surface->unlock();
    EXPECT_EQ(surface->colourAt(r.left, r.top), normal) << "a key at rest looks normal";
}

TEST_F(Keyboard, EditingKeysAndTheNameLimit) {
    start("");
    // Keys of the narrowest glyphs, so that 30 characters would fit the width.
    type("eojty38=eojty38=eojty38=eojty3");
    // Only the first 25 of the 30 presses are kept: the limit comes from maxLength, not the width.
    EXPECT_EQ(field(), "eojty38=eojty38=eojty38=e") << "at most 25 characters";
    press(IKeyboardWnd::KEY_SPACE_BAR);
    EXPECT_EQ(field().size(), 25u) << "no blank beyond the limit";
    press(IKeyboardWnd::KEY_BSP);
    EXPECT_EQ(field(), "eojty38=eojty38=eojty38=");
    // A press in the field places the cursor (after "eo") and keeps the focus on Ok.
    const ORect& f = keyboard->edit->rect;
    // The text is taken to start 5 pixels into the field, so this x falls just after "eo".
    const int16_t x = int16_t(f.left + 5 + manager.theme().textWidth("eo")), y = int16_t(f.top + 5);
    manager.onPointerDown(x, y);
    manager.onPointerUp(x, y);
    manager.onTick(30);
    // The cursor lands between "eo" and "j".
    EXPECT_EQ(keyboard->edit->cursor(), 2);
    EXPECT_EQ(keyboard->okButton->state, CONTROL_FOCUSED);
    EXPECT_EQ(keyboard->edit->state, CONTROL_FOCUSED);
    press(IKeyboardWnd::KEY_DEL);
    // DEL removes the 'j' after the cursor.
    EXPECT_EQ(field(), "eoty38=eojty38=eojty38=");
    press(IKeyboardWnd::KEY_SPACE_BAR);
    EXPECT_EQ(field(), "eo ty38=eojty38=eojty38=") << "the space bar inserts at the cursor";
    press(IKeyboardWnd::KEY_CLR);
    // CLR empties the field and sends the cursor to 0.
    EXPECT_EQ(field(), "");
    EXPECT_EQ(keyboard->edit->cursor(), 0);
}

TEST_F(Keyboard, TheRealKeyboardTypesAndEditsToo) {
    start("Lobbo");
    tap(KEY_BACKSPACE);
    // Backspace removes the last character without replacing the name.
    EXPECT_EQ(field(), "Lobb");
    manager.onChar('a');
    EXPECT_EQ(field(), "Lobba");
    manager.onChar(' ');
    EXPECT_EQ(field(), "Lobba") << "the typed blank is refused";
    tap(KEY_DELETE);
    EXPECT_EQ(field(), "Lobba") << "nothing after the cursor";
    // The arrows move the focus between Ok and Cancel, not the cursor.
    tap(KEY_RIGHT);
    EXPECT_EQ(keyboard->cancelButton->state, CONTROL_FOCUSED);
    // The cursor stays at the end of "Lobba".
    EXPECT_EQ(keyboard->edit->cursor(), 5);
}

TEST_F(Keyboard, ReturnConfirmsAndEscapeCancels) {
    struct Case {
        const char* what;
        uint32_t code;
        bool focusCancel;
        const char* buffer;
        bool command;
    } cases[] = {
        {"Return", KEY_ENTER, false, "Lobbox", true},
        {"Return with the focus on Cancel", KEY_ENTER, true, "Lobbox", true},
        {"Escape", KEY_ESCAPE, false, "Lobbo", false},
        {"Space presses Ok", KEY_SPACE, false, "Lobbox", true},
        {"Space presses Cancel", KEY_SPACE, true, "Lobbo", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.commands.clear();
        start("Lobbo");
        // Backspace, 'o' and 'x' turn "Lobbo" into "Lobbox" in the field; the buffer changes only
        // on confirming.
        tap(KEY_BACKSPACE);
        manager.onChar('o');
        manager.onChar('x');
        // Right moves the focus from Ok to Cancel.
        if (c.focusCancel) tap(KEY_RIGHT);
        // Return confirms wherever the focus is, while Space presses whichever button has the
        // focus.
        tap(c.code);
        closeOut();
        EXPECT_STREQ(manager.nameBuffer, c.buffer);
        // A cancelled dialog runs no command (CMD_NONE).
        EXPECT_EQ(manager.commands, std::vector<int>{c.command ? CMD_TOP10_ENTER : CMD_NONE});
    }
}

TEST_F(Keyboard, OkAndCancelByPointer) {
    start("Lobbo");
    // The typed "a" replaces the remembered name, so Ok stores "a".
    type("a");
    click(keyboard->cancelButton);
    closeOut();
    EXPECT_STREQ(manager.nameBuffer, "Lobbo") << "Cancel leaves the buffer alone";
    EXPECT_EQ(manager.commands, std::vector<int>{CMD_NONE});
    manager.commands.clear();
    start("Lobbo");
    type("a");
    click(keyboard->okButton);
    closeOut();
    EXPECT_STREQ(manager.nameBuffer, "a");
    EXPECT_EQ(manager.commands, std::vector<int>{CMD_TOP10_ENTER});
}

TEST_F(Keyboard, CharactersTypedWhileItOpensAreNotEntered) {
    // The release of the key that ended the match reaches the new keyboard.
    textCopy(manager.nameBuffer, "Lobbo");
    keyboard = IKeyboardWnd::create(&manager, CMD_TOP10_ENTER, manager.nameBuffer, 25, "Enter your name:");
    manager.pushDialog(keyboard);
    // The character arrives before any tick, during the opening.
    manager.onChar('z');
    test::tickThrough(manager);
    EXPECT_EQ(field(), "Lobbo");
    // The replace flag is still set, so the first character typed after opening will still replace
    // the name.
    EXPECT_EQ(keyboard->edit->replaceOnType, 1u);
}

}  // namespace
