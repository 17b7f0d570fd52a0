// The text entry field: replace mode, the editing keys, the width and
// capacity limits, the cursor under the pointer and the caret's blink.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/colour.h"
#include "engine/platform.h"
#include "engine/text.h"
#include "interface/edit.h"
#include "interface/theme.h"
#include "support/font_bank.h"

namespace {

// The members are built in declaration order, so the bank exists before the theme that reads it.
// The edit is destroyed first.
struct Field : ::testing::Test {
    std::unique_ptr<OResourceBank> bank{test::makeFontBank()};
    ITheme theme{bank.get()};
    std::unique_ptr<IEdit> edit;

    // A field of the capacity holding the text with the cursor at its end,
    // wide enough for every text of the tests unless told otherwise.
    IEdit& make(const char* text, uint8_t capacity = 25, int width = 400) {
        // Resetting deletes any field made earlier in the same test. The rectangle spans x 10 to
        // 10 + width - 1 and y 10 to 33.
        edit.reset(IEdit::create(&theme, capacity));
        edit->setup(ORect(10, 10, 10 + width - 1, 33), text);
        edit->cursorToEnd();
        return *edit;
    }
    // Returns onKeyDown's result, 1 when the field consumed the key and 0 when it left it for the
    // caller.
    int key(uint32_t code) { return edit->onKeyDown(keysymFromKeyCode(code)); }
    int width(const char* text) const { return theme.textWidth(text); }
};

TEST_F(Field, StartsHiddenInReplaceModeAcceptingEverything) {
    std::unique_ptr<IEdit> e(IEdit::create(&theme, 25));
    EXPECT_EQ(e->state, CONTROL_HIDDEN);
    EXPECT_EQ(e->replaceOnType, 1u);
    EXPECT_EQ(e->caretCounter, 10);
    EXPECT_EQ(e->cursor(), 0);
    // Exactly the bytes 33 to 122 are accepted, so the blank (32) and '{' (123) are not.
    for (int c = 33; c <= 122; ++c) EXPECT_EQ(e->isAllowedChar(c), 1) << c;
    EXPECT_EQ(e->isAllowedChar(' '), 0);
    EXPECT_EQ(e->isAllowedChar('{'), 0);
    make("Lobbo");
    EXPECT_EQ(edit->state, CONTROL_NORMAL);
    EXPECT_EQ(edit->cursor(), 5);
}

TEST_F(Field, TheFirstEditingKeyReplacesTheRememberedText) {
    struct Case {
        const char* what;
        uint32_t code;  // KEY_NONE: the typed character instead
        char typed;
        const char* text;
        int cursor;
        int consumed;
    } cases[] = {
        {"a letter", KEY_NONE, 'q', "q", 1, 1},
        {"Left keeps the text", KEY_LEFT, 0, "Lobbo", 4, 1},
        {"Right keeps the text", KEY_RIGHT, 0, "Lobbo", 5, 1},
        {"Backspace deletes one", KEY_BACKSPACE, 0, "Lobb", 4, 1},
        {"Delete empties", KEY_DELETE, 0, "", 0, 1},
        {"Space replaces with a blank", KEY_SPACE, 0, " ", 1, 1},
        {"Return empties", KEY_ENTER, 0, "", 0, 1},
        {"Home empties", KEY_HOME, 0, "", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make("Lobbo");
        // The KEY_NONE entries go through onChar with the typed byte. The others go through key.
        const int consumed = c.code == KEY_NONE ? edit->onChar(c.typed) : key(c.code);
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_STREQ(edit->text, c.text);
        EXPECT_EQ(edit->cursor(), c.cursor);
        // Every case, even Left and Right, leaves replace mode. Delete at the end empties the text
        // instead of deleting nothing.
        EXPECT_EQ(edit->replaceOnType, 0u);
    }
}

TEST_F(Field, EditingKeysOutsideReplaceMode) {
    struct Case {
        const char* what;
        int cursor;
        uint32_t code;
        const char* text;
        int after;
    } cases[] = {
        {"Left", 2, KEY_LEFT, "Lobbo", 1},
        {"Left at the start", 0, KEY_LEFT, "Lobbo", 0},
        {"Right", 2, KEY_RIGHT, "Lobbo", 3},
        {"Right at the end", 5, KEY_RIGHT, "Lobbo", 5},
        {"Backspace", 2, KEY_BACKSPACE, "Lbbo", 1},
        {"Backspace at the start", 0, KEY_BACKSPACE, "Lobbo", 0},
        {"Delete", 2, KEY_DELETE, "Lobo", 2},
        {"Delete at the end", 5, KEY_DELETE, "Lobbo", 5},
        {"Space in the middle", 2, KEY_SPACE, "Lo bbo", 3},
        {"Up does nothing", 2, KEY_UP, "Lobbo", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make("Lobbo");
        edit->replaceOnType = 0;
        // Writing extra sets the cursor, which cursor() then reports. Each case begins outside
        // replace mode at that position.
        edit->extra = uint8_t(c.cursor);
        // Every listed key reports consumed, even Up and the keys that hit an end and change
        // nothing.
        EXPECT_EQ(key(c.code), 1);
        EXPECT_STREQ(edit->text, c.text);
        EXPECT_EQ(edit->cursor(), c.after);
    }
}

TEST_F(Field, TypedCharactersGoInAtTheCursor) {
    make("Lobbo");
    edit->replaceOnType = 0;
    edit->extra = 1;
    EXPECT_EQ(edit->onChar('X'), 1);
    EXPECT_STREQ(edit->text, "LXobbo");
    EXPECT_EQ(edit->cursor(), 2);
    EXPECT_EQ(edit->redrawPending, 1);
    // The blank comes only as a key; bytes outside 33-122 are not taken.
    for (int c : {32, 123, 126, 127, -126, 10}) EXPECT_EQ(edit->onChar(int8_t(c)), 0) << c;
    EXPECT_STREQ(edit->text, "LXobbo");
}

TEST_F(Field, AFullFieldRefusesCharactersUntilBackspace) {
    const std::string full(25, 'n');
    make(full.c_str());
    // Refused without leaving replace mode: the remembered name stays.
    EXPECT_EQ(edit->onChar('a'), 1);
    EXPECT_EQ(edit->text, full);
    EXPECT_EQ(edit->replaceOnType, 1u);
    // Backspace removes the last 'n' and ends replace mode, which lets the next 'a' append instead
    // of replacing.
    EXPECT_EQ(key(KEY_BACKSPACE), 1);
    EXPECT_EQ(edit->text, full.substr(0, 24));
    EXPECT_EQ(edit->replaceOnType, 0u);
    EXPECT_EQ(edit->onChar('a'), 1);
    EXPECT_EQ(edit->text, full.substr(0, 24) + "a");
    // Full again: neither characters nor blanks go in.
    EXPECT_EQ(edit->onChar('b'), 1);
    EXPECT_EQ(key(KEY_SPACE), 1);
    EXPECT_EQ(textLength(edit->text), 25);
}

TEST_F(Field, SpaceInReplaceModeOnAFullTextEmptiesItAndInsertsNothing) {
    const std::string full(25, 'n');
    make(full.c_str());
    // With a 5-character text the same key leaves a single blank. Here the full text ends up
    // empty.
    EXPECT_EQ(key(KEY_SPACE), 1);
    EXPECT_STREQ(edit->text, "");
    EXPECT_EQ(edit->cursor(), 0);
}

TEST_F(Field, NothingGoesInThatWouldReachTheFieldsWidth) {
    // Room = width - 6: "Lobbo" fits, one more "W" would reach it.
    const int room = width("Lobbo") + width("W");
    // The width left for text is the field width minus 6. At room + 6, "LobboW" would exactly
    // reach it and is refused with 0; one more pixel admits it.
    make("Lobbo", 25, room + 6);
    edit->replaceOnType = 0;
    EXPECT_EQ(edit->onChar('W'), 0);
    EXPECT_STREQ(edit->text, "Lobbo");
    make("Lobbo", 25, room + 7);
    edit->replaceOnType = 0;
    EXPECT_EQ(edit->onChar('W'), 1);
    // A blank that does not fit is not consumed: the dialog may use the key.
    make("Lobbo", 25, width("Lobbo") + width(" ") + 6);
    edit->replaceOnType = 0;
    EXPECT_EQ(key(KEY_SPACE), 0);
    EXPECT_STREQ(edit->text, "Lobbo");
}

TEST_F(Field, AllowedCharactersRestrictWhatIsTyped) {
    make("");
    // The listed blank and byte 127 are still refused, so the list only narrows the 33 to 122
    // range. 'a' is refused but consumed.
    edit->setAllowedChars("0123456789 \x7f");
    EXPECT_EQ(edit->onChar('a'), 1);
    EXPECT_STREQ(edit->text, "");
    EXPECT_EQ(edit->onChar('7'), 1);
    EXPECT_STREQ(edit->text, "7");
    EXPECT_EQ(edit->isAllowedChar(' '), 0);
    EXPECT_EQ(edit->isAllowedChar(127), 0);
}

TEST_F(Field, APointerPressPutsTheCursorOnACharacterBoundary) {
    make("Lobbo");
    // The text starts 5 pixels inside the field's left edge at x 10.
    const int x0 = 10 + 5;
    const int afterL = x0 + width("L");
    struct Case {
        int x;
        int cursor;
    } cases[] = {
        {0, 0}, {afterL - 1, 0}, {afterL, 1}, {x0 + width("Lobbo"), 5}, {400, 5},
    };
    for (const Case& c : cases) {
        // Replace mode is turned on before each press to show that the press turns it off again.
        edit->replaceOnType = 1;
        EXPECT_EQ(edit->onPointerDown(int16_t(c.x), 20), 1);
        EXPECT_EQ(edit->cursor(), c.cursor) << c.x;
        EXPECT_EQ(edit->replaceOnType, 0u);
    }
}

TEST_F(Field, TheCaretBlinksOnlyWhileFocused) {
    make("Lobbo");
    for (int i = 0; i < 30; ++i) edit->onTick();
    // The counter only runs in the focused state.
    EXPECT_EQ(edit->caretCounter, 10) << "a normal field keeps its counter";
    EXPECT_EQ(edit->redrawPending, 0);
    edit->setState(CONTROL_FOCUSED);
    std::string shown;
    for (int i = 0; i < 44; ++i) {
        edit->onTick();
        // A negative counter means the caret is drawn, as the drawing test confirms with -1
        // (shown) and 3 (hidden).
        shown += edit->caretCounter < 0 ? '|' : '.';
    }
    // Nine frames down to 0, ten shown, then twelve hidden (11 .. 0).
    EXPECT_EQ(shown, std::string(10, '.') + std::string(10, '|') + std::string(12, '.') + std::string(10, '|') +
                         std::string(2, '.'));
    EXPECT_EQ(edit->redrawPending, 1);
}

TEST_F(Field, DrawsTheTextOutlineAndCaret) {
    std::unique_ptr<OSurface> surface(OSurface::create(200, 60, 24));
    make("Lo");
    edit->setState(CONTROL_FOCUSED);
    edit->extra = 1;
    auto draw = [&] {
        surface->lock();
        surface->fill(0x123456);
        edit->draw(surface.get());
        surface->unlock();
    };
    const uint32_t outline = shadeColour(theme.stateColour[CONTROL_FOCUSED], 96);
    // ty is (10 + 33 - 12) / 2 = 15. cx is the first column after "L", where the caret for cursor
    // 1 is drawn.
    const int ty = (10 + 33 - 12) / 2, cx = 15 + width("L");
    edit->caretCounter = -1;
    draw();
    // The field runs past the 200-wide surface, so the top edge is probed at x 150 and the right
    // edge is never checked.
    EXPECT_EQ(surface->colourAt(10, 20), outline);
    EXPECT_EQ(surface->colourAt(150, 10), outline) << "top edge";
    EXPECT_EQ(surface->colourAt(15, ty), theme.textColour[0][CONTROL_NORMAL]) << "the text in the normal colour";
    EXPECT_EQ(surface->colourAt(cx, ty + 10), outline) << "the caret after the cursor's character";
    // Column 9 is just left of the field's rectangle.
    EXPECT_EQ(surface->colourAt(9, 20), 0x123456u) << "nothing outside";
    edit->caretCounter = 3;
    draw();
    EXPECT_NE(surface->colourAt(cx, ty + 10), outline) << "hidden caret";
    edit->setState(CONTROL_DISABLED);
    draw();
    EXPECT_EQ(surface->colourAt(15, ty), theme.textColour[0][CONTROL_DISABLED]);
}

TEST_F(Field, ClearEmptiesWithoutAskingForARedraw) {
    make("Lobbo");
    edit->clear();
    EXPECT_STREQ(edit->text, "");
    EXPECT_EQ(edit->cursor(), 0);
    // Unlike typing, clear leaves redrawPending at 0.
    EXPECT_EQ(edit->redrawPending, 0);
}

}  // namespace
