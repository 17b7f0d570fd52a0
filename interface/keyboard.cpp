// The on-screen keyboard's layout, keys and actions.
//
// Layout, with k = 3/2 x the height of the glyph of "!" (the side of a
// character key): the dialog is 11k + 40 by 6k + 140, centred; the field
// spans the dialog less 10 each side, 24 high, 28 below the top; the 4 x 11
// character keys touch along a row and the rows stand a pixel apart, 20
// below the field; the CAPS row lies directly below them and the BSP row
// two pixels lower, each key 3/2 of its caption wide; the key frame is
// 11k + 20 by 6k + 26, 10 below the field; Cancel in the bottom-right
// corner and Ok 10 to its left.
#include "interface/keyboard.h"

#include <algorithm>

#include "engine/platform.h"
#include "engine/text.h"
#include "engine/window.h"
#include "interface/language.h"
#include "interface/window_manager.h"
#include "match/resources.h"

namespace {

// The captions of the character keys, row by row, eleven a row.
const char LOWER_KEYS[] = "1234567890-qwertyuiop=asdfghjkl;/zxcvbnm,.'\\";
const char UPPER_KEYS[] = "!@#$%^&*()_QWERTYUIOP+ASDFGHJKL:?ZXCVBNM<>\"`";
static_assert(sizeof LOWER_KEYS == IKeyboardWnd::CHAR_KEYS + 1 && sizeof UPPER_KEYS == IKeyboardWnd::CHAR_KEYS + 1);

// The special keys' captions, the same in every language.
const char* const SPECIAL_CAPTIONS[] = {"CAPS", "SHIFT", "      ", "BSP", "DEL", "CLR"};

enum : int { TEXT_ENTER_NAME = 43 };

}  // namespace

IKeybButton* IKeybButton::create(const ITheme* theme, uint8_t capacity) {
    return makeControl<IKeybButton>(theme, capacity);
}

void IKeybButton::draw(OSurface* surface) {
    if (state == CONTROL_HIDDEN) {
        dirty = 0;
        return;
    }
    const uint8_t stored = state;
    uint8_t look = state == CONTROL_DISABLED ? uint8_t(CONTROL_NORMAL) : state;
    if (checked && look == CONTROL_NORMAL) look = CONTROL_PRESSED;
    state = look;
    IButton::draw(surface);
    state = stored;
}

void IKeybButton::setState(uint8_t value) {
    if (hasPointingDevice() && value == CONTROL_NORMAL) value = CONTROL_DISABLED;
    IControl::setState(value);
}

IKeyboardWnd* IKeyboardWnd::create(IWndManager* manager, int16_t resultCommand, char* resultBuffer,
                                   uint8_t maxLength, const char* title) {
    IKeyboardWnd* keyboard = new IKeyboardWnd;
    onNew(keyboard);
    keyboard->init(manager, resultCommand, resultBuffer, maxLength, title);
    return keyboard;
}

IKeyboardWnd::~IKeyboardWnd() {
    // Every control that joined the list goes with it; the others are freed here.
    IControl* owned[] = {okButton, cancelButton, edit, titleFrame, keyFrame};
    auto listed = [this](const IControl* control) {
        for (int i = 0; controls && i < controls->count; ++i)
            if (controls->items[i] == control) return true;
        return false;
    };
    for (IControl* control : owned)
        if (!listed(control)) delete control;
    for (IKeybButton*& key : keys) {
        if (!listed(key)) delete key;
        key = nullptr;
    }
}

void IKeyboardWnd::init(IWndManager* manager, int16_t resultCommand, char* buffer, uint8_t maxLength,
                        const char* text) {
    resources = manager ? manager->resources : nullptr;
    theme = resources ? resources->theme : nullptr;
    resultBuffer = buffer;
    textCopyN(title, text ? text : "", TITLE_SIZE - 1);
    titleFrame = IWinFrame::create(theme, uint8_t(textLength(title)));
    okButton = IButton::create(theme, uint8_t(std::min(textLength(item(TXT_OK)), int32_t(255))));
    cancelButton = IButton::create(theme, uint8_t(std::min(textLength(item(TXT_CANCEL)), int32_t(255))));
    edit = IEdit::create(theme, maxLength);
    keyFrame = IFrame::create(theme, 0);
    for (IKeybButton*& key : keys) key = IKeybButton::create(theme, KEY_CAPACITY);
    attach(manager, CAPACITY, resultCommand);
}

char IKeyboardWnd::keyChar(int i) const {
    if (i < 0 || i >= CHAR_KEYS) return 0;
    return ((capsLock != 0) != (shiftOn != 0)) ? UPPER_KEYS[i] : LOWER_KEYS[i];
}

void IKeyboardWnd::relabelKeys() {
    for (int i = 0; i < CHAR_KEYS; ++i) {
        const char caption[2] = {keyChar(i), 0};
        keys[i]->setText(caption);
        keys[i]->dirty = 1;
    }
    keys[KEY_SHIFT]->setChecked(shiftOn ? 1 : 0);
    keys[KEY_SHIFT]->dirty = 1;
}

int IKeyboardWnd::keyIndex(const IControl* control) const {
    for (int i = 0; control && i < KEY_COUNT; ++i)
        if (keys[i] == control) return i;
    return -1;
}

bool IKeyboardWnd::inEdit(int x, int y) const {
    return edit && edit->rect.contains(x, y) && edit->state != CONTROL_DISABLED && edit->state != CONTROL_HIDDEN;
}

int IKeyboardWnd::onOpen() {
    const bool pointing = hasPointingDevice() != 0;
    const OResourceBank* images = theme ? theme->bank : nullptr;
    const int k = (3 * (images ? images->height(ITheme::IMAGE_FIRST_GLYPH) : 0)) / 2;
    const int windowWidth = window ? window->width : 640, windowHeight = window ? window->height : 480;
    auto width = [this](const char* text) { return theme ? int(theme->textWidth(text)) : 0; };

    // 1-3: the dialog, the button width and the title.
    rect = ORect(0, 0, 11 * k + 40 - 1, 6 * k + 140 - 1);
    rect.align(ORect(0, 0, windowWidth, windowHeight), ALIGN_CENTRE, 0);
    IInterface::onOpen();
    const int bw = std::max(width(item(TXT_OK)), width(item(TXT_CANCEL))) + 20;
    titleFrame->setup(rect, title);
    titleFrame->setState(CONTROL_DISABLED);

    // 4: the field, with the creator's text.
    ORect field(0, 0, rect.right - rect.left + 1 - 20 - 1, 24 - 1);
    field.align(rect, ALIGN_TOP_CENTRE, 10);
    field = ORect(field.left, field.top + 18, field.right, field.bottom + 18);
    edit->setup(field, resultBuffer);
    edit->setState(CONTROL_FOCUSED);

    // 5: the character keys in equal cells.
    IControlList row(CHAR_KEYS);
    for (int i = 0; i < CHAR_KEYS; ++i) {
        const char caption[2] = {LOWER_KEYS[i], 0};
        keys[i]->setup(ORect(0, 0, k - 1, k - 1), caption);
        row.append(keys[i]);
    }
    ORect block(0, field.bottom + 20, 11 * k - 1, field.bottom + 20 + 4 * k + 4 - 1);
    block.align(rect, ALIGN_CENTRE_HORIZONTAL, 0);
    layoutGrid(&row, block, ROWS, COLUMNS, 1, 0);

    // 6-7: the two rows of special keys, each key 3/2 of its caption wide.
    auto specialRow = [&](const int* members, int count, const ORect& against, int16_t margin) {
        IControlList list(3);
        int total = 0;
        for (int j = 0; j < count; ++j) {
            IKeybButton* key = keys[members[j]];
            const char* caption = SPECIAL_CAPTIONS[members[j] - KEY_CAPS];
            const int w = (3 * width(caption)) / 2;
            key->setup(ORect(0, 0, w - 1, k - 1), caption);
            list.append(key);
            total += w;
        }
        ORect area(0, 0, total - 1, k - 1);
        area.align(against, ALIGN_BOTTOM_CENTRE, margin);
        layoutGrid(&list, area, 1, uint8_t(count), 2, 0);
        return area;
    };
    const int capsRow[] = {KEY_CAPS, KEY_SHIFT, KEY_SPACE_BAR};
    const ORect capsArea = specialRow(capsRow, 3, block, -1);
    const int editRowWithDel[] = {KEY_BSP, KEY_DEL, KEY_CLR};
    const int editRowWithoutDel[] = {KEY_BSP, KEY_CLR};
    if (pointing)
        specialRow(editRowWithDel, 3, capsArea, -2);
    else
        specialRow(editRowWithoutDel, 2, capsArea, -2);

    // 8: the key frame and the buttons.
    ORect frame(0, 0, 11 * k + 20 - 1, 6 * k + 26 - 1);
    frame.align(rect, ALIGN_CENTRE_HORIZONTAL, 0);
    frame.align(field, ALIGN_BOTTOM, -10);
    keyFrame->setup(frame, nullptr);
    keyFrame->setState(CONTROL_DISABLED);
    ORect cancel(0, 0, bw - 1, BUTTON_HEIGHT - 1);
    cancel.align(rect, ALIGN_BOTTOM_RIGHT, 10);
    cancelButton->setup(cancel, item(TXT_CANCEL));
    ORect ok = cancel;
    ok.align(cancel, ALIGN_LEFT, -10);
    okButton->setup(ok, item(TXT_OK));

    // 9: the list in drawing and focus order, each key alone in its group.
    appendControl(titleFrame);
    appendControl(keyFrame);
    appendControl(okButton);
    appendControl(cancelButton);
    appendControl(edit);
    for (int i = 0; i < KEY_COUNT; ++i) {
        keys[i]->radioGroup = uint8_t(i + 1);
        if (pointing) keys[i]->setState(CONTROL_DISABLED);
        if (pointing || i != KEY_DEL) appendControl(keys[i]);
    }
    setState(DIALOG_OPENING);
    focusControl(okButton);
    lastFocus = okButton;
    edit->cursorToEnd();
    if (!pointing) keys[KEY_DEL]->setState(CONTROL_HIDDEN);
    relabelKeys();
    return 1;
}

int IKeyboardWnd::onTick() {
    IInterface::onTick();
    if (state != DIALOG_ACTIVE) {
        activated = nullptr;
        return 1;
    }
    // The caret blinks whatever holds the focus.
    edit->setState(CONTROL_FOCUSED);
    keys[KEY_CAPS]->setChecked(capsLock ? 1 : 0);
    if (!activated) return 1;

    if (activated == okButton) {
        if (resultBuffer && edit->text) textCopy(resultBuffer, edit->text);
        cancelled = 0;
        setState(DIALOG_CLOSING);
    } else if (activated == cancelButton) {
        cancelled = 1;
        setState(DIALOG_CLOSING);
    }
    const int i = keyIndex(activated);
    if (i >= 0 && i < CHAR_KEYS) {
        edit->onChar(int8_t(keyChar(i)));
    } else {
        switch (i) {
        case KEY_SPACE_BAR: edit->onKeyDown(keysymFromKeyCode(KEY_SPACE)); break;
        case KEY_BSP: edit->onKeyDown(keysymFromKeyCode(KEY_BACKSPACE)); break;
        case KEY_DEL: edit->onKeyDown(keysymFromKeyCode(KEY_DELETE)); break;
        case KEY_CLR: edit->clear(); break;
        case KEY_CAPS:
            capsLock = !capsLock;
            keys[KEY_CAPS]->setChecked(capsLock ? 1 : 0);
            relabelKeys();
            break;
        case KEY_SHIFT:
            shiftOn = !shiftOn;
            relabelKeys();
            break;
        default: break;
        }
    }
    // SHIFT holds for one key press only.
    if (i >= 0 && i != KEY_SHIFT) {
        shiftOn = 0;
        relabelKeys();
    }
    activated = nullptr;
    return 1;
}

int IKeyboardWnd::onKeyDown(uint32_t keysym) {
    if (state != DIALOG_ACTIVE) return 0;
    const bool pointing = hasPointingDevice() != 0;
    const uint32_t code = keyCodeFromKeysym(keysym);
    // The field leaves the framework's key handling alone: it is fed here.
    if (pointing) {
        edit->setState(CONTROL_DISABLED);
    } else {
        for (IKeybButton* key : keys)
            if (key->state != CONTROL_HIDDEN && key->state != CONTROL_FOCUSED) key->setState(CONTROL_NORMAL);
    }
    if (code == KEY_BACKSPACE || code == KEY_DELETE) edit->onKeyDown(keysym);
    IInterface::onKeyDown(keysym);
    if (pointing) {
        edit->setState(CONTROL_FOCUSED);
        lastFocus = focused();
    }
    if (code == KEY_ESCAPE) activated = cancelButton;
    if (code == KEY_ENTER) activated = okButton;
    return 1;
}

int IKeyboardWnd::onChar(int8_t c) {
    // A character typed while the keyboard opens (the release of the key
    // that ended the match) is not the first letter of a name.
    if (state == DIALOG_ACTIVE) edit->onChar(c);
    return 1;
}

int IKeyboardWnd::onPointerDown(int16_t x, int16_t y) {
    if (!hasPointingDevice()) return 1;
    const bool onField = inEdit(x, y);
    if (onField) {
        if (IControl* control = focused()) control->setState(CONTROL_DISABLED);
    }
    for (IKeybButton* key : keys) {
        if (key->state == CONTROL_HIDDEN || !key->rect.contains(x, y)) continue;
        activated = key;
        key->setState(CONTROL_PRESSED);
        return 1;
    }
    IInterface::onPointerDown(x, y);
    if (onField && lastFocus) {
        // The press placed the cursor; the keyboard focus stays on its button.
        lastFocus->setState(CONTROL_FOCUSED);
        focusControl(lastFocus);
        if (IControl* control = focused()) control->dirty = 0;
    }
    return 1;
}

int IKeyboardWnd::onPointerUp(int16_t x, int16_t y) {
    if (!hasPointingDevice()) return 1;
    if (inEdit(x, y)) return 1;
    for (IKeybButton* key : keys) {
        if (key->state == CONTROL_DISABLED || key->state == CONTROL_HIDDEN) continue;
        key->setState(CONTROL_DISABLED);
        return 1;
    }
    IInterface::onPointerUp(x, y);
    return 1;
}
