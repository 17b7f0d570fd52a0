// The dialog's focus, keyboard, pointer and radio groups.
//
// Only controls in CONTROL_NORMAL take the focus; disabled and hidden
// controls are passed over by focus moves and pointer hit tests. Keys:
// arrows move the focus one step a press (a held key moves it once), Space
// presses the focused control and the release of that press activates it.
// Pointer: a press focuses and presses the control under it, a release on
// the focused control activates it, a release on another only focuses that.
// A release acts only when its press came while the dialog was active: the
// press that opened a dialog, or one held while it opened, never acts in it.
#include "engine/platform.h"
#include "interface/dialog.h"

namespace {

bool takesInput(const IControl* control) {
    return control->state != CONTROL_DISABLED && control->state != CONTROL_HIDDEN;
}

// Steps an index through 0 .. count - 1 with wrap-around.
int wrapIndex(int index, int count) {
    if (index < 0) return count - 1;
    if (index > count - 1) return 0;
    return index;
}

}  // namespace

void IInterface::moveFocus(int forward, int first) {
    // With an empty list there is nothing to search (and no index to keep).
    if (!controls || controls->count == 0) return;
    const int count = controls->count;
    const int step = forward ? 1 : -1;
    ORect area;
    bool any = false;
    int start = 0;
    if (first) {
        // A focus recorded by focusControl stays; setState(DIALOG_ACTIVE)
        // highlights it.
        if (focusIndex > 0) return;
    } else {
        if (focusIndex >= 1 && focusIndex < count && controls->items[focusIndex]->state == CONTROL_FOCUSED) {
            controls->items[focusIndex]->setState(CONTROL_NORMAL);
            redrawInto(controls->items[focusIndex], area, any);
        }
        start = wrapIndex(focusIndex + step, count);
    }
    int index = start;
    IControl* found = nullptr;
    do {
        focusIndex = int16_t(index);
        if (controls->items[index]->state == CONTROL_NORMAL) {
            found = controls->items[index];
            break;
        }
        index = wrapIndex(index + step, count);
    } while (index != start);
    if (!found) {
        focusIndex = int16_t(start);
    } else {
        found->setState(CONTROL_FOCUSED);
        redrawInto(found, area, any);
    }
    // At the end of the opening the whole dialog is drawn and presented next.
    if (!first && any) present(area);
}

void IInterface::setFocus(int index) {
    if (!isValid(index) || !takesInput(controls->items[index])) return;
    ORect area;
    bool any = false;
    if (focusIndex >= 1 && isValid(focusIndex) && controls->items[focusIndex]->state == CONTROL_FOCUSED) {
        controls->items[focusIndex]->setState(CONTROL_NORMAL);
        redrawInto(controls->items[focusIndex], area, any);
    }
    focusIndex = int16_t(index);
    controls->items[index]->setState(CONTROL_FOCUSED);
    redrawInto(controls->items[index], area, any);
    present(area);
}

void IInterface::focusControl(const IControl* control) {
    if (!controls || !control) return;
    for (int i = 0; i < controls->count; ++i) {
        if (controls->items[i] != control) continue;
        if (state == DIALOG_ACTIVE)
            setFocus(i);
        else
            focusIndex = int16_t(i);
        return;
    }
}

void IInterface::pressFocused() {
    IControl* control = focused();
    // The index may rest on a frame when nothing can take the focus.
    if (!control || !takesInput(control)) return;
    ORect area;
    bool any = false;
    // Radio groups are exclusive: the member checked so far lets go first
    // (perhaps the pressed control itself, which checks itself again).
    if (control->radioGroup != 0) {
        for (int i = 0; i < controls->count; ++i) {
            IControl* member = controls->items[i];
            if (member->radioGroup == control->radioGroup && member->isChecked()) {
                member->setChecked(0);
                redrawInto(member, area, any);
                break;
            }
        }
    }
    control->setState(CONTROL_PRESSED);
    redrawInto(control, area, any);
    present(area);
}

void IInterface::activateFocused() {
    IControl* control = focused();
    if (!control || !takesInput(control)) return;
    activated = control;
    control->setState(CONTROL_FOCUSED);
    redraw(control);
    present(control->rect);
}

int16_t IInterface::checkedInGroup(uint8_t group) const {
    int position = 0;
    if (controls) {
        for (int i = 1; i < controls->count; ++i) {
            const IControl* member = controls->items[i];
            if (member->radioGroup != group) continue;
            if (member->isChecked()) return int16_t(position);
            ++position;
        }
    }
    return int16_t(position - 1);
}

void IInterface::checkInGroup(uint8_t group, int k) {
    if (!controls) return;
    int position = 0;
    for (int i = 0; i < controls->count; ++i) {
        IControl* member = controls->items[i];
        if (member->radioGroup != group) continue;
        member->setChecked(position == k ? 1 : 0);
        ++position;
    }
}

int IInterface::onKeyDown(uint32_t keysym) {
    if (state != DIALOG_ACTIVE) return 1;
    const uint32_t code = keyCodeFromKeysym(keysym);
    // Whoever takes the press (the focused control, or nobody while another
    // key is held), its release belongs to this dialog.
    if (code == KEY_SPACE) spaceHeld = 1;
    IControl* control = focused();
    if (control && takesInput(control) && control->onKeyDown(keysym)) return 1;
    if (keyHeld) return 1;
    keyHeld = 1;
    switch (code) {
    case KEY_UP:
    case KEY_LEFT: moveFocus(0, 0); break;
    case KEY_RIGHT:
    case KEY_DOWN: moveFocus(1, 0); break;
    case KEY_SPACE: pressFocused(); break;
    default: break;
    }
    return 1;
}

int IInterface::onKeyUp(uint32_t keysym) {
    const bool space = keyCodeFromKeysym(keysym) == KEY_SPACE;
    const bool pressedHere = spaceHeld != 0;
    if (space) spaceHeld = 0;
    if (state != DIALOG_ACTIVE) return 0;
    IControl* control = focused();
    if (control && takesInput(control)) control->onKeyUp(keysym);
    if (space && pressedHere) activateFocused();
    keyHeld = 0;
    return 1;
}

int IInterface::onChar(int8_t c) {
    if (state != DIALOG_ACTIVE) return 1;
    if (!controls) return 0;
    if (IControl* control = focused()) control->onChar(c);
    return 1;
}

int IInterface::onPointerDown(int16_t x, int16_t y) {
    if (state != DIALOG_ACTIVE || !controls) return 0;
    // Wherever it lands, its release belongs to this dialog.
    pointerHeld = 1;
    // Control 0, the dialog's frame, is never pressed.
    for (int i = 1; i < controls->count; ++i) {
        IControl* control = controls->items[i];
        if (!control->hits(x, y)) continue;
        control->onPointerDown(x, y);
        setFocus(i);
        pressFocused();
        return 1;
    }
    return 0;
}

int IInterface::onPointerUp(int16_t x, int16_t y) {
    const bool pressedHere = pointerHeld != 0;
    pointerHeld = 0;
    if (state != DIALOG_ACTIVE) return 1;
    // The release of a press this dialog never saw neither activates nor focuses.
    if (!controls || !pressedHere) return 0;
    for (int i = 0; i < controls->count; ++i) {
        IControl* control = controls->items[i];
        if (control->hits(x, y)) {
            control->onPointerUp(x, y);
            if (i == focusIndex)
                activateFocused();
            else
                setFocus(i);
        }
        // A press released elsewhere lets go without acting.
        if (control->state == CONTROL_PRESSED) control->setState(CONTROL_NORMAL);
    }
    drawControls();
    present(rect);
    return 0;
}

int IInterface::onPointerMove(int16_t x, int16_t y) {
    if (!controls) return 0;
    for (int i = 0; i < controls->count; ++i)
        if (controls->items[i]->hits(x, y)) controls->items[i]->onPointerMove(x, y);
    return 0;
}
