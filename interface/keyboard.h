// The on-screen keyboard: a dialog in which the player types a name with
// the pointer (or the real keyboard, at the same time). Under its title
// stand the text field, four rows of eleven character keys, a row with
// CAPS, SHIFT and the space bar, a row with BSP, DEL and CLR, and Ok and
// Cancel. Ok copies the field's text into the creator's buffer and closes
// with a result; Cancel closes without one and leaves the buffer alone.
//
// A key press acts on the next frame (not on release): the press makes the
// key the activated control, the tick types its character or runs its
// editing action through the field's own rules, and the release only puts
// the key back to rest. SHIFT applies to the next key only; CAPS stays
// until pressed again. Keys stay out of the focus cycle: at rest a key is
// CONTROL_DISABLED and still drawn like a normal one.
#pragma once
#include <cstdint>

#include "interface/dialog.h"
#include "interface/edit.h"
#include "interface/standard_controls.h"

struct IResources;

// A key of the on-screen keyboard: a push button that a checked key (CAPS
// or SHIFT while on) draws pressed.
class IKeybButton : public IButton {
public:
    static IKeybButton* create(const ITheme* theme, uint8_t capacity);
    // Hidden: nothing; disabled (at rest) drawn as normal; checked and at
    // rest drawn pressed. The stored state stays.
    void draw(OSurface* surface) override;
    // With a pointing device a key at rest is disabled rather than normal.
    void setState(uint8_t value) override;
};

class IKeyboardWnd : public IInterface {
public:
    enum {
        CAPACITY = 80,
        CHAR_KEYS = 44,
        COLUMNS = 11,
        ROWS = 4,
        KEY_CAPS = 44,
        KEY_SHIFT = 45,
        KEY_SPACE_BAR = 46,
        KEY_BSP = 47,
        KEY_DEL = 48,
        KEY_CLR = 49,
        KEY_COUNT = 50,
        KEY_CAPACITY = 10,
        TITLE_SIZE = 152,
        BUTTON_HEIGHT = 32,
    };

    char* resultBuffer = nullptr;  // the creator's: the text to start from, and the result on Ok
    char title[TITLE_SIZE] = {};
    IKeybButton* keys[KEY_COUNT] = {};
    IButton* okButton = nullptr;
    IButton* cancelButton = nullptr;
    IEdit* edit = nullptr;
    IWinFrame* titleFrame = nullptr;
    IFrame* keyFrame = nullptr;
    uint32_t capsLock = 0;
    uint32_t shiftOn = 0;
    IControl* lastFocus = nullptr;  // the button that keeps the focus between presses

    // The keyboard attached to the manager with its controls laid out; the
    // caller pushes it. The buffer must hold maxLength + 1 bytes; a title
    // longer than 151 characters is cut.
    static IKeyboardWnd* create(IWndManager* manager, int16_t resultCommand, char* resultBuffer, uint8_t maxLength,
                                const char* title);
    ~IKeyboardWnd() override;

    // Takes the resources and the theme, makes the controls and attaches the dialog.
    void init(IWndManager* manager, int16_t resultCommand, char* buffer, uint8_t maxLength, const char* text);

    // Lays the keyboard out around the key side k = 3/2 x the font's height.
    int onOpen() override;
    // Keeps the field focused and acts on the key, button or key press
    // activated since the last frame.
    int onTick() override;
    // Backspace and Delete edit the field, Return answers Ok, Escape Cancel;
    // the other keys move the focus between Ok and Cancel. 0 while not active.
    int onKeyDown(uint32_t keysym) override;
    // Typed characters go to the field, whatever holds the focus; ignored while not active.
    int onChar(int8_t c) override;
    // A press on a key activates it; a press in the field places the cursor
    // and leaves the focus where it was.
    int onPointerDown(int16_t x, int16_t y) override;
    // The release of a key puts it back to rest.
    int onPointerUp(int16_t x, int16_t y) override;

    // The character key i types now (by CAPS and SHIFT).
    char keyChar(int i) const;
    // Gives the character keys their captions for CAPS and SHIFT; SHIFT's
    // checked flag follows shiftOn.
    void relabelKeys();

private:
    // The index of a key, or -1 for another control.
    int keyIndex(const IControl* control) const;
    bool inEdit(int x, int y) const;
};
