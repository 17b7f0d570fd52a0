// The menu's entries, geometry and keys.
//
// Geometry: width = widest entry text + 20, height = 17 per entry + 12,
// centred in the window; entries inset 11 pixels on the left, 5 on the
// right and 6 from the top. Separators are never measured.
#include "interface/menu.h"

#include <algorithm>

#include "engine/platform.h"
#include "engine/text.h"
#include "engine/window.h"
#include "interface/window_manager.h"
#include "match/resources.h"

namespace {

// The menu's title is the same word in every language.
const char MENU_TITLE[] = "Menu";
constexpr uint8_t FRAME_CAPACITY = 5;

}  // namespace

IMenu* IMenu::create(IWndManager* manager, int capacity) {
    IMenu* menu = new IMenu;
    onNew(menu);
    menu->init(manager, capacity);
    return menu;
}

IMenu::~IMenu() {
    bool listed = false;
    for (int i = 0; controls && i < controls->count; ++i) listed = listed || controls->items[i] == frame;
    if (!listed) delete frame;
    frame = nullptr;
}

void IMenu::init(IWndManager* manager, int capacity) {
    theme = manager && manager->resources ? manager->resources->theme : nullptr;
    frame = IMenuFrame::create(theme, FRAME_CAPACITY);
    attach(manager, capacity, 0);
}

int IMenu::onOpen() {
    keyHeld = 0;
    spaceHeld = 0;
    pointerHeld = 0;
    activated = nullptr;
    cancelled = 1;
    if (frame) {
        frame->setup(rect, MENU_TITLE);
        frame->setState(CONTROL_DISABLED);
        appendControl(frame);
    }
    return 1;
}

void IMenu::addItem(const char* text, uint8_t command) {
    if (!controls || controls->count >= controls->capacity || !text) return;
    const bool separator = text[0] == '-';
    // The capacity is an 8-bit count: a longer text is refused and the entry stays empty.
    IMenuItem* item = IMenuItem::create(theme, uint8_t(std::min(textLength(text) + 1, 255)));
    if (separator) {
        item->setup(ORect(), "-");
        item->setState(CONTROL_DISABLED);
    } else {
        item->setup(ORect(), text);
    }
    item->radioGroup = ENTRY_GROUP;
    item->extra = command;
    appendControl(item);
}

void IMenu::arrangeItems() {
    if (!controls) return;
    int widest = 0;
    for (int j = 1; j < controls->count; ++j) {
        const IControl* entry = controls->items[j];
        if (theme && entry->text && entry->text[0] != '-')
            widest = std::max<int>(widest, theme->textWidth(entry->text));
    }
    const int entries = std::max(controls->count - 1, 0);
    const int w = widest + 20, h = ROW_HEIGHT * entries + 12;
    const int windowWidth = window ? window->width : 0, windowHeight = window ? window->height : 0;
    const int x1 = (windowWidth - w) / 2, y1 = (windowHeight - h) / 2;
    rect = ORect(x1, y1, x1 + w - 1, y1 + h - 1);
    if (frame) frame->rect = rect;
    for (int j = 1; j < controls->count; ++j) {
        const int top = y1 + 6 + ROW_HEIGHT * (j - 1);
        controls->items[j]->rect = ORect(x1 + 11, top, rect.right - 5, top + 16);
    }
}

void IMenu::activateFocused() {
    IInterface::activateFocused();
    if (!activated) return;
    cancelled = 0;
    resultCommand = activated->extra;
}

int IMenu::onKeyDown(uint32_t keysym) {
    if (state != DIALOG_ACTIVE) return 0;
    switch (keyCodeFromKeysym(keysym)) {
    case KEY_ENTER: activateFocused(); return 1;
    case KEY_ESCAPE: setState(DIALOG_CLOSING); return 1;  // cancelled stays 1: no command
    default: IInterface::onKeyDown(keysym); return 1;
    }
}

int IMenu::onPointerDown(int16_t x, int16_t y) {
    if (rect.contains(x, y)) return IInterface::onPointerDown(x, y);
    // Outside, in any state: an opening menu turns straight into closing.
    setState(DIALOG_CLOSING);
    return 1;
}

int IMenu::onTick() {
    IInterface::onTick();
    if (state == DIALOG_ACTIVE && activated) setState(DIALOG_CLOSING);
    return 1;
}

bool IMenu::ticksIdle() const {
    if (state != DIALOG_ACTIVE || activated || focusNeedsRepair()) return false;
    // The frame and the entries have no tick of their own: only a redraw
    // they wait for is work.
    for (int i = 0; controls && i < controls->count; ++i)
        if (controls->items[i]->needsRedraw()) return false;
    return true;
}
