// The menu: a column of entries under the title "Menu" that closes with the
// command of the chosen entry as its result command.
//
// Control 0 is the menu background, then one entry per addItem in the
// order added (all in radio group 1, the command in the entry's `extra`);
// an entry whose text begins with "-" is a disabled separator. A subclass's
// onOpen presets the rectangle, calls IMenu::onOpen, adds its entries, calls
// arrangeItems and setState(DIALOG_OPENING). Return chooses the focused
// entry, Escape or a press outside the menu closes it without a command.
#pragma once
#include <cstdint>

#include "interface/dialog.h"
#include "interface/standard_controls.h"

class IMenu : public IInterface {
public:
    enum { ROW_HEIGHT = 17, ENTRY_GROUP = 1 };

    IMenuFrame* frame = nullptr;    // control 0 once onOpen has run

    // A bare menu (nothing in the game uses one; the main menu has its own factory).
    static IMenu* create(IWndManager* manager, int capacity);
    // Deletes the frame when it never joined the list.
    ~IMenu() override;

    // Takes the theme, makes the frame and attaches the menu with result
    // command 0 and room for `capacity` controls, frame and separators included.
    void init(IWndManager* manager, int capacity);
    // The resets of a dialog's opening, then the frame "Menu" as control 0.
    int onOpen() override;
    // Closes the menu once an entry has been chosen.
    int onTick() override;
    // Open, nothing chosen, no entry waiting to be drawn and the focus in
    // place: the tick does nothing until input comes.
    bool ticksIdle() const override;
    // Return chooses, Escape closes, other keys navigate.
    int onKeyDown(uint32_t keysym) override;
    // Inside: the entry under the pointer; outside: the menu closes.
    int onPointerDown(int16_t x, int16_t y) override;
    // Chooses the focused entry: cancelled 0, its command as the result.
    void activateFocused() override;

    // Adds an entry with its command, or a separator for a text beginning
    // with "-"; nothing when the list is full.
    void addItem(const char* text, uint8_t command);
    void addSeparator() { addItem("-", 0); }
    // Sizes the menu from the widest entry, centres it in the window and
    // places the frame and the entries in 17-pixel rows.
    void arrangeItems();
};
