// The dialog framework: the base of every dialog.
//
// A dialog is a screen over the shared sprite scene that owns a list of
// controls (list order is drawing order and focus order; control 0 is by
// convention the dialog's disabled frame). Its life on the window manager's
// stack:
//   create -> attach runs onOpen: layout, controls appended, DIALOG_OPENING
//   push   -> ten ticks of zoom-open (nine outlines, controls on the tenth)
//   active -> keys, characters and pointer reach the controls; one control
//             holds the focus, Space or a click presses and activates it
//   close  -> the dialog sets cancelled (0: closed with a result) and
//             resultCommand, then DIALOG_CLOSING: ten ticks of zoom-close
//             (nine outlines, what lies below on the tenth)
//   pop    -> at DIALOG_CLOSED the window manager deletes the dialog and
//             runs the low byte of resultCommand unless it was cancelled.
// A dialog that asks a question sets itself DIALOG_WAITING while the alert
// stands above it and reads the manager's last-cancelled flag afterwards.
#pragma once
#include <cstdint>

#include "engine/rect.h"
#include "engine/screen.h"
#include "interface/control.h"

class IInterface;
class ITheme;
struct IResources;
class IWndManager;

using IControlList = OFixedList<IControl*>;
// The window manager's dialogs: item 0 the bottom one, count - 1 the top.
using IDialogStack = OFixedList<IInterface*>;

// The dialog states, kept in the screen's state byte.
enum : uint8_t {
    DIALOG_OPENING = 0,  // zoom-open running; keys and buttons ignored
    DIALOG_ACTIVE = 1,   // takes input; controls tick and redraw
    DIALOG_WAITING = 2,  // a child alert is open; keys and buttons ignored
    DIALOG_CLOSING = 3,  // zoom-close running; keys and buttons ignored
    DIALOG_CLOSED = 4,   // finished; popped at the manager's next tick
};

class IInterface : public OEngine {
public:
    enum { ZOOM_STEPS = 9 };

    IDialogStack* dialogStack = nullptr;  // the manager's, read by the zoom
    ORect rect;                           // the dialog's area, set by onOpen
    IControlList* controls = nullptr;     // owned, with every control in it
    int16_t focusIndex = -1;
    IControl* activated = nullptr;  // the control activated last
    uint8_t keyHeld = 0;            // a key press navigated; cleared by any release
    uint8_t cancelled = 1;          // 0: closed with a result
    int16_t resultCommand = 0;
    ORect zoomRect;  // the zoom outline
    int16_t zoomSteps = 0;
    int16_t zoomStepX = 0, zoomStepY = 0;
    // 1 from a Space press, or a pointer press, that came while the dialog
    // was active until its release: only such a release activates. A press
    // that opened the dialog, or came while it opened or waited, never acts
    // in it; leaving the active state forgets the presses.
    uint8_t spaceHeld = 0;
    uint8_t pointerHeld = 0;
    IResources* resources = nullptr;  // the manager's, taken when the dialog is made
    const ITheme* theme = nullptr;

    IInterface() = default;
    // Deletes every control of the list and the list.
    ~IInterface() override;

    // Makes the control list, takes the manager's stack, bank and lists and
    // runs onOpen; returns its result.
    int attach(IWndManager* manager, int capacity, int16_t command);
    // The window manager the dialog is attached to, or none.
    IWndManager* manager() const;

    // Resets keyHeld, activated and cancelled; returns 1.
    int onOpen() override;
    // Zoom frames, control ticks and redraws, focus repair; returns 1.
    int onTick() override;
    // True when the next ticks can change nothing until input comes, asked
    // by the window manager while the dialog is on top and takes the input.
    // A dialog's own tick may act on more than its input (a choice, an
    // answer, a caret), so only one that knows its tick says so; false here.
    virtual bool ticksIdle() const { return false; }
    // The focused control first, then one navigation step per press.
    int onKeyDown(uint32_t keysym) override;
    // The focused control; the release of a Space press of this dialog
    // activates it.
    int onKeyUp(uint32_t keysym) override;
    int onChar(int8_t c) override;
    // Focuses and presses the control under the pointer; 1 when one was hit.
    int onPointerDown(int16_t x, int16_t y) override;
    // The release of a press of this dialog: activates the focused control
    // under the pointer, or focuses another.
    int onPointerUp(int16_t x, int16_t y) override;
    // To every control under the pointer, in every state.
    int onPointerMove(int16_t x, int16_t y) override;
    // Stores the state and starts its animation or highlights the focus.
    void setState(uint8_t value) override;
    // The focused control becomes `activated`, back to focused and redrawn.
    virtual void activateFocused();

    // Appends a control; false when the list is full (the caller keeps it).
    bool appendControl(IControl* control);
    // Draws every control into the surface (locked around them); presents nothing.
    void drawControls();
    // Focuses the next (forward) or previous control in CONTROL_NORMAL,
    // wrapping around; `first` picks the first one at the end of opening.
    void moveFocus(int forward, int first);
    // Focuses the control at index unless it is disabled or hidden.
    void setFocus(int index);
    // Focuses the control (recorded only while not active); ignored when
    // it is not in the list.
    void focusControl(const IControl* control);
    // Unchecks the focused control's radio group and presses the control.
    void pressFocused();
    // The position of the first checked member of the group (from index 1);
    // members - 1 when none is checked.
    int16_t checkedInGroup(uint8_t group) const;
    // Checks the k-th member of the group and unchecks the others.
    void checkInGroup(uint8_t group, int k);
    // Places the controls of a list in rows and columns inside the area:
    // mode 0 packed, 1 equal cells, 2 column widths. Sizes never change.
    static void layoutGrid(IControlList* list, const ORect& area, uint8_t rows, uint8_t columns, uint8_t mode,
                           int16_t margin);

protected:
    // True when the index names a control of the list.
    bool isValid(int index) const;
    IControl* focused() const;
    // The focused control has become disabled or hidden: the tick hands
    // the focus on.
    bool focusNeedsRepair() const;
    // Draws one control with the surface locked around it.
    void redraw(IControl* control);
    // Redraws and adds the control's rectangle to the area to present.
    void redrawInto(IControl* control, ORect& area, bool& any);
    void present(const ORect& r);
    // Redraws what lies below the dialog: the whole sprite scene and the
    // controls of the dialogs under it (the surface locked around each).
    void drawBelow();
    // One frame of the zoom-open or zoom-close animation.
    void zoomFrame();
    // Text item n in the current language (empty without resources).
    const char* item(int n) const;
    // Keys of a dialog whose only answer is Ok: Return and Escape both
    // choose it; other keys go to the dialog. 0 while not active.
    int onKeyDownOkOnly(uint32_t keysym, IControl* ok);
    // Closes with a result once ok was chosen in the active dialog; true then.
    bool closeWhenChosen(const IControl* ok);
    // Deletes a control that never joined the list (the list's controls are
    // deleted with the dialog) and forgets it.
    template <typename T>
    void deleteUnlisted(T*& control) {
        bool listed = false;
        for (int i = 0; controls && i < controls->count; ++i) listed = listed || controls->items[i] == control;
        if (!listed) delete control;
        control = nullptr;
    }
};
