// The controls the dialogs are built from. Each only draws itself (radio
// buttons and check boxes also react to being pressed); focus, presses and
// activation are the dialog's work.
//
// Looks by state: a hidden control leaves its rectangle filled with the
// theme's background (the title bar and the menu background are drawn in
// every state); buttons, radio buttons, check boxes and menu entries take
// the state's palette and text colour; labels, group boxes and pictures
// look the same in every shown state.
#pragma once
#include <cstdint>

#include "interface/control.h"
#include "interface/theme.h"

// Skin images of the bank.
enum : int {
    SKIN_FRAME_TOP_LEFT = 0,  // group-box corners 0-3: TL, TR, BL, BR
    SKIN_FRAME_TOP_RIGHT = 1,
    SKIN_FRAME_BOTTOM_LEFT = 2,
    SKIN_FRAME_BOTTOM_RIGHT = 3,
    SKIN_CHECK_OFF = 8,
    SKIN_CHECK_ON = 9,
    SKIN_RADIO_OFF = 10,
    SKIN_RADIO_ON = 11,
};

// The title bar of a dialog (its control 0): outline, gradient band, title.
class IWinFrame : public IControl {
public:
    static IWinFrame* create(const ITheme* theme, uint8_t capacity);
    void draw(OSurface* surface) override;
};

// A push button: the skin bevel with its text centred.
class IButton : public IControl {
public:
    static IButton* create(const ITheme* theme, uint8_t capacity);
    void draw(OSurface* surface) override;
};

// One line of text at the rectangle's top-left corner.
class ILabel : public IControl {
public:
    static ILabel* create(const ITheme* theme, uint8_t capacity);
    void draw(OSurface* surface) override;
};

// A label laid out by a text style (columns of figures).
class IFormattedLabel : public ILabel {
public:
    ITextStyle style;

    static IFormattedLabel* create(const ITheme* theme, uint8_t capacity);
    // Copies the style and marks the label dirty.
    void setStyle(const ITextStyle& newStyle);
    void draw(OSurface* surface) override;
};

// A group box of skin corners and edges, with an optional caption on its
// top edge that reaches 5 pixels above the rectangle.
class IFrame : public IControl {
public:
    static IFrame* create(const ITheme* theme, uint8_t capacity);
    void draw(OSurface* surface) override;
};

// A radio button: pressing it checks it (the dialog unchecks the group).
class IRadioButton : public IControl {
public:
    static IRadioButton* create(const ITheme* theme, uint8_t capacity);
    void draw(OSurface* surface) override;
    // Stores the state; CONTROL_PRESSED checks. Leaves dirty alone.
    void setState(uint8_t value) override;
};

// A check box: every press toggles it.
class ICheckBox : public IControl {
public:
    static ICheckBox* create(const ITheme* theme, uint8_t capacity);
    void draw(OSurface* surface) override;
    // Stores the state; CONTROL_PRESSED toggles. Leaves dirty alone.
    void setState(uint8_t value) override;
};

// The background of a menu (its control 0): outline and a band down the left.
class IMenuFrame : public IControl {
public:
    static IMenuFrame* create(const ITheme* theme, uint8_t capacity);
    void draw(OSurface* surface) override;
};

// A menu entry; a text beginning with "-" is a separator line. The menu
// keeps the entry's command in `extra`.
class IMenuItem : public IControl {
public:
    static IMenuItem* create(const ITheme* theme, uint8_t capacity);
    void draw(OSurface* surface) override;
    // True when the text begins with "-".
    bool isSeparator() const;
};

// A bank picture centred in the rectangle, drawn by its kind.
class IImageControl : public IControl {
public:
    int16_t image = -1;   // bank image number; -1: none
    uint8_t alpha = 255;  // opacity of a faded picture

    static IImageControl* create(const ITheme* theme);
    void draw(OSurface* surface) override;

protected:
    // Bank image n centred in the rectangle and drawn by its kind (a faded
    // one at `alpha`); a missing image or another kind draws nothing.
    void drawPicture(OSurface* surface, int n) const;
};
