// The base of every control: a rectangle of the window with a state, an
// optional text of fixed capacity, a checked flag, a radio group and a
// redraw flag.
//
// Controls never see the window: their dialog hands them input, locks the
// surface around draw and presents their rectangle afterwards. A control
// draws only inside its own rectangle (the group box's caption excepted).
#pragma once
#include <cstdint>

#include "engine/base.h"
#include "engine/platform.h"
#include "engine/rect.h"
#include "engine/surface.h"
#include "interface/control_state.h"

class ITheme;

class IControl : public CBase {
public:
    uint8_t textCapacity = 0;  // characters the text buffer holds; 0: no buffer
    ORect rect;                // inclusive, window pixels
    const ITheme* theme = nullptr;  // shared, not owned
    uint8_t state = CONTROL_HIDDEN;
    uint8_t checked = 0;
    char* text = nullptr;  // textCapacity + 1 bytes, owned; none without a buffer
    uint8_t colourSet = 0;  // row of the theme's text colours
    uint8_t radioGroup = 0;  // 0: no group
    uint8_t dirty = 0;       // 1: the picture is out of date
    uint8_t extra = 0;       // a byte for subclasses (a menu entry's command)

    // A plain control (no screen uses one).
    static IControl* create(const ITheme* theme, uint8_t capacity);
    IControl() = default;
    // Frees the text buffer.
    ~IControl() override;
    IControl(const IControl&) = delete;
    IControl& operator=(const IControl&) = delete;

    // Draws the control into the locked surface; the base only clears dirty.
    virtual void draw(OSurface* surface);
    // Once a frame while the dialog is active.
    virtual void onTick() {}
    // Input handed over by the dialog; 1 = consumed.
    virtual int onKeyDown(uint32_t keysym) { (void)keysym; return 0; }
    virtual int onKeyUp(uint32_t keysym) { (void)keysym; return 0; }
    virtual int onChar(int8_t c) { (void)c; return 0; }
    virtual int onPointerDown(int16_t x, int16_t y) { (void)x, (void)y; return 0; }
    virtual int onPointerUp(int16_t x, int16_t y) { (void)x, (void)y; return 0; }
    virtual int onPointerMove(int16_t x, int16_t y) { (void)x, (void)y; return 0; }
    // Stores the state; dirty tells whether it changed.
    virtual void setState(uint8_t value);
    // Stores the flag; dirty tells whether it changed.
    virtual void setChecked(uint8_t value);
    virtual uint8_t isChecked() const { return checked; }
    virtual uint8_t needsRedraw() const { return dirty; }

    // Allocates the text buffer (empty text) when the capacity is not 0 and
    // stores the theme.
    void init(const ITheme* theme, uint8_t capacity);
    // Places and shows the control: the rectangle, the text when given, then
    // CONTROL_NORMAL.
    void setup(const ORect& r, const char* newText);
    // Copies a text that fits the capacity and marks the control dirty; a
    // longer text, or a control without buffer, changes nothing.
    void setText(const char* newText);
    // The four edges of r in the colour, limited to the control's rectangle.
    void drawOutline(const ORect& r, uint32_t colour, OSurface* surface) const;
    // True for a pixel of the rectangle while the control takes input
    // (neither disabled nor hidden).
    bool hits(int x, int y) const;

protected:
    // The theme's background colour (white without a theme).
    uint32_t background() const;
    // The text at (x, y) in text-colour column `column` of colourSet.
    void drawCaption(OSurface* surface, int x, int y, uint8_t column) const;
    // The highlight of a focused or pressed entry: a mirrored band from a
    // light shade of the state's colour at the edges to the colour itself.
    void drawHighlight(OSurface* surface) const;
    // The bank image n through the theme, or none.
    const OImage* skin(int n) const;
    // A check box or radio button: the highlight or background, the mark
    // image at the left (dy pixels lower than centred) and the caption.
    void drawMarked(OSurface* surface, const OImage* mark, int dy);
};

// Every control factory: allocate, construct, pass to the allocation hook,
// then init with the theme and the text capacity.
template <typename T>
T* makeControl(const ITheme* theme, uint8_t capacity) {
    T* control = new T;
    onNew(control);
    control->init(theme, capacity);
    return control;
}
