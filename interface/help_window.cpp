// The help dialog's layout, page turning and keys.
//
// Layout: the height is estimated at 13 pixels a line of the text plus
// 113, a line wider than 438 pixels counting once more for every 438; the
// width is the widest line (at most 438), or what the buttons need, plus
// 20. The text frame is 10 in from the sides, 28 below the top and 52
// above the bottom, and the text 10 inside it. Prev is in the bottom-left
// corner with Next 10 to its right; Ok is in the bottom-right corner.
//
// Turning: after Next the focus stays on Next unless the last page is
// reached, where it goes to Prev and Next is disabled; Prev mirrors it. The
// focus moves before a button is disabled, so it never rests on one.
#include "interface/help_window.h"

#include <algorithm>

#include "engine/commands.h"
#include "engine/platform.h"
#include "engine/text.h"
#include "engine/window.h"
#include "interface/cut_text.h"
#include "interface/language.h"
#include "interface/window_manager.h"
#include "match/resources.h"

namespace {

enum : int { TXT_NEXT = 40, TXT_PREV = 41 };

}  // namespace

IHelpWnd* IHelpWnd::create(IWndManager* manager, int16_t resultCommand) {
    IHelpWnd* help = new IHelpWnd;
    onNew(help);
    help->init(manager, resultCommand);
    return help;
}

IHelpWnd::~IHelpWnd() {
    deleteUnlisted(titleFrame);
    deleteUnlisted(okButton);
    deleteUnlisted(nextButton);
    deleteUnlisted(prevButton);
    deleteUnlisted(textFrame);
    deleteUnlisted(helpText);
}

void IHelpWnd::init(IWndManager* manager, int16_t resultCommand) {
    resources = manager ? manager->resources : nullptr;
    theme = resources ? resources->theme : nullptr;
    titleFrame = IWinFrame::create(theme, ICutText(item(TXT_HELP)).length());
    okButton = IButton::create(theme, ICutText(item(TXT_OK)).length());
    nextButton = IButton::create(theme, ICutText(item(TXT_NEXT)).length());
    prevButton = IButton::create(theme, ICutText(item(TXT_PREV)).length());
    textFrame = IFrame::create(theme, 1);
    helpText = IText::create(theme);
    attach(manager, CAPACITY, resultCommand);
}

bool IHelpWnd::onLastPage() const {
    // Counted without unsigned wrap-around: a text of no page is on its last.
    return uint64_t(helpText->page) + 1 >= helpText->pageCount;
}

bool IHelpWnd::usable(const IControl* button) {
    return button->state != CONTROL_DISABLED && button->state != CONTROL_HIDDEN;
}

int IHelpWnd::onOpen() {
    const char* text = item(HELP_TEXT);
    const int lines = textCountChar(text, '\n');
    int64_t height = int64_t(LINE_HEIGHT) * lines + 113;
    int32_t content = 0;
    const char* line = text;
    for (int i = 0; i < lines; ++i) {
        // measureWidth stops at the line's "\n", however long the line is.
        const int32_t w = helpText->measureWidth(line);
        height += int64_t(LINE_HEIGHT) * (w / MAX_TEXT_WIDTH);
        content = std::max(content, std::min<int32_t>(w, MAX_TEXT_WIDTH));
        line += textFindChar(line, '\n') + 1;
    }
    auto width = [this](int n) { return theme ? int(theme->textWidth(item(n))) : 0; };
    const int b = std::max(width(TXT_OK), width(TXT_CANCEL)) + 20;
    const int minimum = b + width(TXT_PREV) + width(TXT_NEXT) + 80;
    const int windowWidth = window ? window->width : 0, windowHeight = window ? window->height : 0;
    const int w = std::min(std::max<int>(content, minimum) + 20, windowWidth - 2);
    const int h = int(std::min<int64_t>(height, windowHeight - 2));
    rect = ORect(0, 0, w - 1, h - 1);
    rect.align(ORect(0, 0, windowWidth, windowHeight), ALIGN_CENTRE, 0);
    IInterface::onOpen();

    titleFrame->setup(rect, ICutText(item(TXT_HELP)).c_str());
    titleFrame->setState(CONTROL_DISABLED);
    const ORect frame(rect.left + 10, rect.top + 28, rect.right - 10, rect.bottom - 52);
    textFrame->setup(frame, "");
    textFrame->setState(CONTROL_DISABLED);
    helpText->setup(text, ORect(frame.left + 10, frame.top + 10, frame.right - 10, frame.bottom - 10), 0);

    ORect r(0, 0, width(TXT_PREV) + 19, BUTTON_HEIGHT - 1);
    r.align(rect, ALIGN_BOTTOM_LEFT, 10);
    prevButton->setup(r, ICutText(item(TXT_PREV)).c_str());
    prevButton->setState(CONTROL_DISABLED);
    // Next keeps Prev's row: it starts from Prev's rectangle.
    r.right = int16_t(r.left + width(TXT_NEXT) + 19);
    r.align(prevButton->rect, ALIGN_RIGHT, -10);
    nextButton->setup(r, ICutText(item(TXT_NEXT)).c_str());
    if (onLastPage()) nextButton->setState(CONTROL_DISABLED);
    r = ORect(0, 0, b - 1, BUTTON_HEIGHT - 1);
    r.align(rect, ALIGN_BOTTOM_RIGHT, 10);
    okButton->setup(r, ICutText(item(TXT_OK)).c_str());

    appendControl(titleFrame);
    appendControl(textFrame);
    appendControl(helpText);
    appendControl(prevButton);
    appendControl(nextButton);
    appendControl(okButton);
    setState(DIALOG_OPENING);
    focusControl(okButton);
    if (onLastPage()) {
        prevButton->setState(CONTROL_HIDDEN);
        nextButton->setState(CONTROL_HIDDEN);
    }
    return 1;
}

int IHelpWnd::onTick() {
    if (state == DIALOG_ACTIVE && activated) {
        const IControl* chosen = activated;
        activated = nullptr;
        if (chosen == nextButton) {
            helpText->nextPage();
            prevButton->setState(CONTROL_NORMAL);
            if (!onLastPage()) {
                focusControl(nextButton);
            } else {
                focusControl(prevButton);
                nextButton->setState(CONTROL_DISABLED);
            }
        } else if (chosen == prevButton) {
            helpText->prevPage();
            nextButton->setState(CONTROL_NORMAL);
            if (helpText->page != 0) {
                focusControl(prevButton);
            } else {
                focusControl(nextButton);
                prevButton->setState(CONTROL_DISABLED);
            }
        } else if (chosen == okButton) {
            cancelled = 0;
            resultCommand = CMD_NONE;
            setState(DIALOG_CLOSING);
        }
    }
    return IInterface::onTick();
}

int IHelpWnd::onKeyDown(uint32_t keysym) {
    if (state != DIALOG_ACTIVE) return 0;
    switch (keyCodeFromKeysym(keysym)) {
    // The dialog has no Cancel: both keys act as Ok.
    case KEY_ENTER:
    case KEY_ESCAPE: activated = okButton; return 1;
    case KEY_UP:
        if (usable(prevButton)) activated = prevButton;
        return 1;
    case KEY_DOWN:
        if (usable(nextButton)) activated = nextButton;
        return 1;
    default: return IInterface::onKeyDown(keysym);
    }
}
