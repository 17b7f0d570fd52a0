// The language dialog's layout, choice and keys.
//
// Layout: 148 high and as wide as the title plus 20, a language name plus
// 40, or two buttons and their gaps (2 x button + 70), whichever is widest,
// at most the window less 4; centred. The box around the choices is 20
// narrower than the dialog and 68 high, 28 below its top; the two choices
// stand one above the other inside it. Cancel is in the bottom-right
// corner with Ok 10 to its left.
#include "interface/language_window.h"

#include <algorithm>

#include "engine/commands.h"
#include "engine/platform.h"
#include "engine/window.h"
#include "interface/cut_text.h"
#include "interface/language.h"
#include "interface/window_manager.h"
#include "match/resources.h"
#include "match/settings.h"

namespace {

// The language names, item 74 + language number.
enum : int { TXT_ENGLISH = 74, TXT_FRENCH = 75 };

}  // namespace

IChooseLanguageWnd* IChooseLanguageWnd::create(IWndManager* manager, int16_t resultCommand) {
    IChooseLanguageWnd* dialog = new IChooseLanguageWnd;
    onNew(dialog);
    dialog->init(manager, resultCommand);
    return dialog;
}

IChooseLanguageWnd::~IChooseLanguageWnd() {
    deleteUnlisted(titleFrame);
    deleteUnlisted(choiceFrame);
    for (IRadioButton*& button : languageButtons) deleteUnlisted(button);
    deleteUnlisted(okButton);
    deleteUnlisted(cancelButton);
}

void IChooseLanguageWnd::init(IWndManager* manager, int16_t resultCommand) {
    resources = manager ? manager->resources : nullptr;
    theme = resources ? resources->theme : nullptr;
    titleFrame = IWinFrame::create(theme, ICutText(item(TXT_LANGUAGE)).length());
    choiceFrame = IFrame::create(theme, 2);
    for (IRadioButton*& button : languageButtons) button = IRadioButton::create(theme, BUTTON_CAPACITY);
    okButton = IButton::create(theme, ICutText(item(TXT_OK)).length());
    cancelButton = IButton::create(theme, ICutText(item(TXT_CANCEL)).length());
    attach(manager, CAPACITY, resultCommand);
}

int IChooseLanguageWnd::onOpen() {
    auto width = [this](int n) { return theme ? int(theme->textWidth(item(n))) : 0; };
    const int content = std::max({width(TXT_LANGUAGE) + 20, width(TXT_ENGLISH) + 40, width(TXT_FRENCH) + 40});
    const int b = std::max(width(TXT_OK), width(TXT_CANCEL)) + 20;
    const int windowWidth = window ? window->width : 0, windowHeight = window ? window->height : 0;
    const int w = std::min(std::max(2 * b + 70, content), windowWidth - 4);
    rect = ORect(0, 0, w - 1, HEIGHT - 1);
    rect.align(ORect(0, 0, windowWidth, windowHeight), ALIGN_CENTRE, 0);
    IInterface::onOpen();

    titleFrame->setup(rect, ICutText(item(TXT_LANGUAGE)).c_str());
    titleFrame->setState(CONTROL_DISABLED);
    ORect r(0, 0, w - 21, 67);
    r.align(ORect(rect.left + 10, rect.top + 18, rect.right - 10, rect.bottom - 10), ALIGN_TOP_CENTRE, 10);
    choiceFrame->setup(r, "");
    choiceFrame->setState(CONTROL_DISABLED);

    IControlList choices(LANGUAGE_COUNT);
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        languageButtons[i]->setup(ORect(0, 0, w - 41, 17), ICutText(item(TXT_ENGLISH + i)).c_str());
        languageButtons[i]->radioGroup = LANGUAGE_GROUP;
        choices.append(languageButtons[i]);
    }
    layoutGrid(&choices, choiceFrame->rect, 2, 1, 0, 10);

    r = ORect(0, 0, b - 1, BUTTON_HEIGHT - 1);
    r.align(rect, ALIGN_BOTTOM_RIGHT, 10);
    cancelButton->setup(r, ICutText(item(TXT_CANCEL)).c_str());
    // Ok keeps Cancel's row: it starts from Cancel's rectangle.
    r.align(cancelButton->rect, ALIGN_LEFT, -10);
    okButton->setup(r, ICutText(item(TXT_OK)).c_str());

    appendControl(titleFrame);
    appendControl(choiceFrame);
    for (IRadioButton* button : languageButtons) appendControl(button);
    appendControl(okButton);
    appendControl(cancelButton);
    const GSettings* settings = resources ? resources->settings : nullptr;
    checkInGroup(LANGUAGE_GROUP, settings ? int(settings->language) : int(LANGUAGE_ENGLISH));
    setState(DIALOG_OPENING);
    focusControl(okButton);
    return 1;
}

int IChooseLanguageWnd::onTick() {
    IInterface::onTick();
    if (state != DIALOG_ACTIVE) return 0;
    if (activated == okButton) {
        // With neither checked the group answers its last member; a list
        // without the buttons answers -1, which falls back to English.
        const int language = std::clamp<int>(checkedInGroup(LANGUAGE_GROUP), LANGUAGE_ENGLISH, LANGUAGE_FRENCH);
        if (resources && resources->settings) resources->settings->language = uint8_t(language);
        if (resources && resources->language) resources->language->select(language);
        cancelled = 0;
        setState(DIALOG_CLOSING);
    } else if (activated == cancelButton) {
        cancelled = 1;
        setState(DIALOG_CLOSING);
    }
    activated = nullptr;
    return 1;
}

int IChooseLanguageWnd::onKeyDown(uint32_t keysym) {
    if (state != DIALOG_ACTIVE) return 0;
    switch (keyCodeFromKeysym(keysym)) {
    case KEY_ESCAPE: setState(DIALOG_CLOSING); return 1;  // cancelled is still 1
    case KEY_ENTER: activated = okButton; return 1;
    default: return IInterface::onKeyDown(keysym);
    }
}
