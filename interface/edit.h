// The one-line text entry field: a text of fixed capacity with an insertion
// cursor and a blinking caret. Printable characters (33-122) arrive as
// typed characters; Space, Backspace, Delete and the cursor keys arrive as
// key presses; a pointer press places the cursor.
//
// A new field is in replace mode: the first key that edits empties it, so
// that a name put in beforehand is overtyped rather than extended. Left,
// Right and Backspace keep the text and end replace mode.
//
// Widths are those of the theme's font; "the room" is the rectangle's
// width less 6 pixels (x2 - x1 - 5): a character that would reach it is
// refused.
#pragma once
#include <cstdint>

#include "interface/standard_controls.h"

class IEdit : public ILabel {
public:
    enum : int { FIRST_CHAR = 33, LAST_CHAR = 122, CHAR_COUNT = LAST_CHAR - FIRST_CHAR + 1 };
    enum : int16_t { CARET_START = 10, CARET_LOW = -10, CARET_WRAP = 11 };

    // The cursor is the base's extra byte: a character index 0 .. length.
    uint8_t redrawPending = 0;  // once set, the dialog redraws the field every frame
    int16_t caretCounter = CARET_START;  // the caret shows while it is negative
    uint8_t allowedChars[CHAR_COUNT] = {};  // 1: character FIRST_CHAR + i is accepted
    uint32_t replaceOnType = 1;             // 1: the next editing key empties the text

    // A hidden field holding at most `capacity` characters, every character
    // accepted, in replace mode.
    static IEdit* create(const ITheme* theme, uint8_t capacity);
    IEdit();

    // Places and shows the field with the text (refused when longer than the capacity).
    void setup(const ORect& r, const char* newText);
    // The cursor position.
    uint8_t cursor() const { return extra; }
    // The cursor after the last character.
    void cursorToEnd();
    // Empties the text and puts the cursor at 0; marks nothing for redrawing.
    void clear();
    // Accepts only the characters of the string that lie in 33-122.
    void setAllowedChars(const char* chars);
    // 1 when c lies in 33-122 and is accepted.
    int isAllowedChar(int c) const;

    // A typed character; 0 for one outside 33-122 or one that does not fit the width.
    int onChar(int8_t c) override;
    // Cursor keys, Space, Backspace and Delete; every key is consumed except
    // a Space that does not fit (and any key of a field without buffer).
    int onKeyDown(uint32_t keysym) override;
    // The cursor goes to the character boundary at or left of x; 1.
    int onPointerDown(int16_t x, int16_t y) override;
    // The caret's blink, while the field is focused.
    void onTick() override;
    // Background, text, outline in the state's shade and, focused, the caret.
    void draw(OSurface* surface) override;
    uint8_t needsRedraw() const override { return redrawPending; }

private:
    // The width of the first n characters, each measured alone.
    int widthOfFirst(int n) const;
    int charWidth(char c) const;
    // x2 - x1 - 5.
    int room() const;
};
