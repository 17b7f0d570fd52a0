// The alert's layout, keys and answer.
//
// Layout: 116 pixels high; as wide as the widest of the two buttons with
// their gaps, the title plus 20 and the message plus 40 (at most the
// window's width - 4), centred in the window. The message sits centred in
// the area 10 in from the sides, 28 below the top and 52 above the bottom;
// the buttons are 32 high, from 42 to 11 pixels above the bottom edge.
#include "interface/alert.h"

#include <algorithm>
#include <new>

#include "engine/platform.h"
#include "engine/text.h"
#include "engine/window.h"
#include "interface/alert_kind.h"
#include "interface/cut_text.h"
#include "interface/language.h"
#include "interface/window_manager.h"
#include "match/resources.h"

namespace {

// A heap copy of the first 255 characters, or none.
char* copyCut(const char* text) {
    const ICutText cut(text);
    char* copy = new (std::nothrow) char[cut.length() + 1];
    if (copy) textCopy(copy, cut.c_str());
    return copy;
}

}  // namespace

IAlert* IAlert::create(const char* title, const char* text, uint8_t kind, IWndManager* manager,
                       int16_t resultCommand) {
    IAlert* alert = new IAlert;
    onNew(alert);
    alert->setTexts(title, text, kind);
    alert->init(manager, resultCommand);
    return alert;
}

IAlert::~IAlert() {
    deleteUnlisted(titleFrame);
    deleteUnlisted(okButton);
    deleteUnlisted(cancelButton);
    deleteUnlisted(textLabel);
    delete[] title;
    title = nullptr;
    delete[] text;
    text = nullptr;
}

void IAlert::setTexts(const char* newTitle, const char* newText, uint8_t newKind) {
    delete[] title;
    delete[] text;
    title = copyCut(newTitle);
    text = copyCut(newText);
    kind = newKind;
}

void IAlert::init(IWndManager* manager, int16_t resultCommand) {
    resources = manager ? manager->resources : nullptr;
    theme = resources ? resources->theme : nullptr;
    okButton = IButton::create(theme, ICutText(item(TXT_OK)).length());
    cancelButton = IButton::create(theme, ICutText(item(TXT_CANCEL)).length());
    titleFrame = IWinFrame::create(theme, ICutText(title).length());
    textLabel = ILabel::create(theme, ICutText(text).length());
    attach(manager, CAPACITY, resultCommand);
}

int16_t IAlert::buttonWidth() const {
    if (!theme) return 20;
    return int16_t(std::max(theme->textWidth(item(TXT_OK)), theme->textWidth(item(TXT_CANCEL))) + 20);
}

int IAlert::onOpen() {
    const int b = buttonWidth();
    const int titleWidth = theme ? theme->textWidth(title) : 0;
    const int textWidth = theme ? theme->textWidth(text) : 0;
    const int windowWidth = window ? window->width : 0, windowHeight = window ? window->height : 0;
    const int w = std::min(std::max({2 * b + 40, titleWidth + 20, textWidth + 40}), windowWidth - 4);
    rect = ORect(0, 0, w - 1, HEIGHT - 1);
    rect.align(ORect(0, 0, windowWidth, windowHeight), ALIGN_CENTRE, 0);
    IInterface::onOpen();

    if (titleFrame) {
        titleFrame->setup(rect, title);
        titleFrame->setState(CONTROL_DISABLED);
        appendControl(titleFrame);
    }
    if (textLabel) {
        // Centred on the message area; a message wider than the alert reaches past it.
        ORect label(0, 0, textWidth - 1, 12);
        label.align(ORect(rect.left + 10, rect.top + 28, rect.right - 10, rect.bottom - 52), ALIGN_CENTRE, 0);
        textLabel->setup(label, text);
        textLabel->setState(CONTROL_DISABLED);
        appendControl(textLabel);
    }
    setState(DIALOG_OPENING);

    const ORect single(0, 0, b - 1, BUTTON_HEIGHT - 1);
    switch (kind) {
    case ALERT_OK_CANCEL: {
        const int left = (rect.left + rect.right - 10) / 2, right = (rect.left + rect.right + 10) / 2;
        okButton->setup(ORect(left - b + 1, rect.bottom - 42, left, rect.bottom - 11), ICutText(item(TXT_OK)).c_str());
        cancelButton->setup(ORect(right, rect.bottom - 42, right + b - 1, rect.bottom - 11),
                            ICutText(item(TXT_CANCEL)).c_str());
        appendControl(okButton);
        appendControl(cancelButton);
        focusControl(defaultOk ? okButton : cancelButton);
        break;
    }
    case ALERT_CANCEL: {
        ORect r = single;
        r.align(rect, ALIGN_BOTTOM_CENTRE, 10);
        cancelButton->setup(r, ICutText(item(TXT_CANCEL)).c_str());
        appendControl(cancelButton);
        focusControl(cancelButton);
        delete okButton;
        okButton = nullptr;
        break;
    }
    default: {
        // ALERT_OK, and any unknown kind: an alert without a button could
        // never be answered, and would hold the game for ever.
        ORect r = single;
        r.align(rect, ALIGN_BOTTOM_CENTRE, 10);
        okButton->setup(r, ICutText(item(TXT_OK)).c_str());
        appendControl(okButton);
        focusControl(okButton);
        delete cancelButton;
        cancelButton = nullptr;
        break;
    }
    }
    activated = nullptr;
    return 1;
}

IButton* IAlert::answerFor(uint32_t code) const {
    // One button answers both keys.
    if (code == KEY_ESCAPE) return cancelButton ? cancelButton : okButton;
    if (code == KEY_ENTER) return okButton ? okButton : cancelButton;
    return nullptr;
}

int IAlert::onKeyDown(uint32_t keysym) {
    if (state != DIALOG_ACTIVE) return 0;
    if (IButton* answer = answerFor(keyCodeFromKeysym(keysym))) {
        activated = answer;
        return 1;
    }
    return IInterface::onKeyDown(keysym);
}

int IAlert::onTick() {
    IInterface::onTick();
    if (state == DIALOG_ACTIVE && activated) {
        if (activated == okButton) {
            cancelled = 0;
            setState(DIALOG_CLOSING);
        } else if (activated == cancelButton) {
            cancelled = 1;
            setState(DIALOG_CLOSING);
        }
    }
    return 1;
}
