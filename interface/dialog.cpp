// The dialog's life: attachment, states, the zoom animation and the
// per-frame work of its controls.
//
// The zoom: at DIALOG_OPENING the outline starts 9 steps inside the
// dialog's rectangle (a step is 1/20 of its width and height) and grows a
// step a frame; at DIALOG_CLOSING it starts on the rectangle and shrinks.
// Each frame redraws the whole sprite scene and the dialogs below, then the
// outline, and presents only the dialog's rectangle. The tenth closing
// frame redraws what lies below alone: the picture a closed dialog leaves
// until it is popped holds no outline.
#include "interface/dialog.h"

#include "engine/colour.h"
#include "engine/platform.h"
#include "engine/window.h"
#include "interface/language.h"
#include "interface/window_manager.h"

IInterface::~IInterface() {
    if (controls) {
        for (int i = 0; i < controls->count; ++i) {
            delete controls->items[i];
            controls->items[i] = nullptr;
        }
        delete controls;
        controls = nullptr;
    }
}

int IInterface::attach(IWndManager* m, int capacity, int16_t command) {
    controls = new IControlList(capacity);
    resultCommand = command;
    if (!m) return OEngine::attach(nullptr, nullptr, nullptr, nullptr);
    dialogStack = m->dialogStack();
    return OEngine::attach(m, m->resourceBank(), m->clipList(), m->rectList());
}

IWndManager* IInterface::manager() const { return dynamic_cast<IWndManager*>(window); }

const char* IInterface::item(int n) const { return itemText(resources, n); }

int IInterface::onKeyDownOkOnly(uint32_t keysym, IControl* ok) {
    if (state != DIALOG_ACTIVE) return 0;
    const uint32_t code = keyCodeFromKeysym(keysym);
    if (code == KEY_ENTER || code == KEY_ESCAPE) {
        activated = ok;
        return 1;
    }
    return IInterface::onKeyDown(keysym);
}

bool IInterface::closeWhenChosen(const IControl* ok) {
    if (state != DIALOG_ACTIVE || !activated || activated != ok) return false;
    activated = nullptr;
    cancelled = 0;
    setState(DIALOG_CLOSING);
    return true;
}

int IInterface::onOpen() {
    keyHeld = 0;
    spaceHeld = 0;
    pointerHeld = 0;
    activated = nullptr;
    cancelled = 1;
    return 1;
}

void IInterface::setState(uint8_t value) {
    state = value;
    // A press held while the dialog stops taking input is one it never
    // finished: its release will not act.
    if (value != DIALOG_ACTIVE) spaceHeld = pointerHeld = 0;
    switch (value) {
    case DIALOG_OPENING:
        zoomSteps = ZOOM_STEPS;
        zoomStepX = int16_t((rect.right - rect.left + 1) / 20);
        zoomStepY = int16_t((rect.bottom - rect.top + 1) / 20);
        zoomRect = ORect(rect.left + ZOOM_STEPS * zoomStepX, rect.top + ZOOM_STEPS * zoomStepY,
                         rect.right - ZOOM_STEPS * zoomStepX, rect.bottom - ZOOM_STEPS * zoomStepY);
        break;
    case DIALOG_CLOSING:
        // The steps stay those worked out at the opening.
        zoomSteps = ZOOM_STEPS;
        zoomRect = rect;
        break;
    case DIALOG_ACTIVE:
        if (isValid(focusIndex)) setFocus(focusIndex);
        break;
    default: break;
    }
}

void IInterface::drawBelow() {
    drawAll();
    // The dialogs under this one keep their controls on screen.
    if (dialogStack) {
        for (int i = 0; i < dialogStack->count - 1 && dialogStack->items[i] != this; ++i)
            dialogStack->items[i]->drawControls();
    }
}

void IInterface::zoomFrame() {
    OSurface* surface = window ? window->surface : nullptr;
    drawBelow();
    if (surface) {
        const uint32_t grey = shadeColour(0xFFFFFF, 96);
        const ORect& z = zoomRect;
        surface->lock();
        surface->drawLineClipped(z.left, z.top, z.right, z.top, grey, z);
        surface->drawLineClipped(z.left, z.bottom, z.right, z.bottom, grey, z);
        surface->drawLineClipped(z.left, z.top, z.left, z.bottom, grey, z);
        surface->drawLineClipped(z.right, z.top, z.right, z.bottom, grey, z);
        surface->unlock();
    }
    const int grow = state == DIALOG_OPENING ? 1 : -1;
    zoomRect = ORect(zoomRect.left - grow * zoomStepX, zoomRect.top - grow * zoomStepY,
                     zoomRect.right + grow * zoomStepX, zoomRect.bottom + grow * zoomStepY);
    present(rect);
}

int IInterface::onTick() {
    switch (state) {
    case DIALOG_OPENING:
    case DIALOG_CLOSING:
        if (--zoomSteps >= 0) {
            zoomFrame();
        } else if (state == DIALOG_OPENING) {
            moveFocus(1, 1);
            drawControls();
            setState(DIALOG_ACTIVE);
            present(rect);
        } else {
            // The closing ends on the picture below, without an outline:
            // the pop waits for the next tick, and none comes while the
            // window has no focus.
            drawBelow();
            setState(DIALOG_CLOSED);
            present(rect);
        }
        break;
    case DIALOG_ACTIVE:
        if (controls) {
            for (int i = 0; i < controls->count; ++i) {
                IControl* control = controls->items[i];
                control->onTick();
                if (control->needsRedraw()) {
                    redraw(control);
                    present(control->rect);
                }
            }
        }
        break;
    default: break;
    }
    if (focusNeedsRepair()) moveFocus(1, 0);
    return 1;
}

bool IInterface::focusNeedsRepair() const {
    const IControl* control = focused();
    return control && (control->state == CONTROL_DISABLED || control->state == CONTROL_HIDDEN);
}

bool IInterface::appendControl(IControl* control) { return controls && control && controls->append(control); }

void IInterface::drawControls() {
    OSurface* surface = window ? window->surface : nullptr;
    if (!surface || !controls) return;
    surface->lock();
    for (int i = 0; i < controls->count; ++i) controls->items[i]->draw(surface);
    surface->unlock();
}

bool IInterface::isValid(int index) const { return controls && index >= 0 && index < controls->count; }

IControl* IInterface::focused() const { return isValid(focusIndex) ? controls->items[focusIndex] : nullptr; }

void IInterface::redraw(IControl* control) {
    OSurface* surface = window ? window->surface : nullptr;
    if (!surface || !control) return;
    surface->lock();
    control->draw(surface);
    surface->unlock();
}

void IInterface::redrawInto(IControl* control, ORect& area, bool& any) {
    redraw(control);
    area = any ? unionOf(area, control->rect) : control->rect;
    any = true;
}

void IInterface::present(const ORect& r) {
    if (window) window->present(r);
}
