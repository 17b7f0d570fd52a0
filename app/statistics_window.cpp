// The statistics dialog's layout and texts.
//
// Layout: 26 "W" wide (at most the window width - 4), 190 high (154 with
// three rows), centred; the level frame from 28 below the top to 52 above
// the bottom; one row every 18 pixels from 15 below the frame's top, the
// caption at its left, the value right-aligned 11 inside its right edge;
// Ok at the bottom-right.
#include "app/statistics_window.h"

#include <algorithm>

#include "app/dialog_layout.h"
#include "engine/platform.h"
#include "engine/text.h"
#include "interface/language.h"
#include "interface/window_manager.h"
#include "match/resources.h"
#include "match/settings.h"

namespace {

// The captions of the rows, in order.
enum : int { TEXT_MIN_TIME = 68 };

enum { FULL_HEIGHT = 190, SHORT_HEIGHT = 154, ROW_STEP = 18, BUTTON_HEIGHT = 32, TEXT_SIZE = 32 };

// "a<separator>b" in decimal.
void formatPair(char* out, int32_t a, const char* separator, int32_t b) {
    char number[12];
    intToText(out, a);
    textAppend(out, separator);
    intToText(number, b);
    textAppend(out, number);
}

// The value text of row k (0-4).
void formatRow(char* out, int k, const GLevelStats& s) {
    switch (k) {
    case 0: GStatisticsWnd::formatMinSec(out, s.minScoreTime); break;
    case 1: GStatisticsWnd::formatMinSec(out, s.maxScoreTime); break;
    case 2: formatPair(out, s.widestPlayer, ":", s.widestOpponent); break;
    case 3:
        if (s.quickestWin != 0)
            GStatisticsWnd::formatMinSec(out, s.quickestWin);
        else
            textCopy(out, "-");
        break;
    default: formatPair(out, s.gamesWon, "/", s.gamesPlayed); break;
    }
}

}  // namespace

GStatisticsWnd* GStatisticsWnd::create(IWndManager* manager, int16_t resultCommand, const GLevelStats* stats,
                                       int32_t full) {
    if (!manager || !manager->resources || !manager->resources->settings) return nullptr;
    GStatisticsWnd* dialog = new GStatisticsWnd;
    onNew(dialog);
    dialog->init(manager, resultCommand, stats, full);
    return dialog;
}

void GStatisticsWnd::formatMinSec(char* out, int32_t ms) {
    ms = std::max(ms, int32_t(0));
    char number[12];
    out[0] = 0;
    for (int32_t part : {ms / 60000, (ms / 1000) % 60}) {
        if (out[0]) textAppend(out, ":");
        if (part < 10) textAppend(out, "0");
        intToText(number, part);
        textAppend(out, number);
    }
}

void GStatisticsWnd::init(IWndManager* manager, int16_t resultCommand, const GLevelStats* levelStats,
                          int32_t showAll) {
    resources = manager->resources;
    theme = resources->theme;
    stats = levelStats;
    full = showAll;
    char name[TEXT_SIZE * 2];
    resources->settings->levelName(name, resources->language);
    title = IWinFrame::create(theme, capacityFor(itemText(resources, TXT_STATISTICS)));
    levelFrame = IFrame::create(theme, capacityFor(name));
    for (int k = 0; k < rowCount(); ++k) {
        captions[k] = ILabel::create(theme, CAPTION_CAPACITY);
        values[k] = IFormattedLabel::create(theme, VALUE_CAPACITY);
    }
    ok = IButton::create(theme, capacityFor(itemText(resources, TXT_OK)));
    attach(manager, CAPACITY, resultCommand);
}

int GStatisticsWnd::onOpen() {
    const GLevelStats none;
    const GLevelStats& s = stats ? *stats : none;
    const int windowWidth = window ? window->width : 640;

    // 1-2: the size, centred, and the style of the figures.
    const int fitting = 26 * theme->textWidth("W");
    rect = sizedRect(fitting < windowWidth - 4 ? fitting : windowWidth - 4, full ? FULL_HEIGHT : SHORT_HEIGHT);
    rect.align(windowArea(window), ALIGN_CENTRE, 0);
    digitStyle = ITextStyle();
    digitStyle.fixedWidth = 1;
    digitStyle.spacing = int8_t(theme->textWidth("9") - theme->textWidth("W") + 1);

    // 3-5: title, Ok and the frame with the level's name (empty for a level
    // outside the table).
    IInterface::onOpen();
    title->setup(rect, itemText(resources, TXT_STATISTICS));
    title->setState(CONTROL_DISABLED);
    ORect r = sizedRect(theme->textWidth(itemText(resources, TXT_OK)) + 20, BUTTON_HEIGHT);
    r.align(rect, ALIGN_BOTTOM_RIGHT, 10);
    ok->setup(r, itemText(resources, TXT_OK));
    char text[TEXT_SIZE * 2];
    resources->settings->levelName(text, resources->language);
    levelFrame->setup(ORect(rect.left + 10, rect.top + 28, rect.right - 10, rect.bottom - 52), text);
    levelFrame->setState(CONTROL_DISABLED);

    // 6-7: the rows, each caption followed by its value.
    appendControl(title);
    appendControl(levelFrame);
    appendControl(ok);
    const ORect& f = levelFrame->rect;
    for (int k = 0; k < rowCount(); ++k) {
        const int top = f.top + 15 + ROW_STEP * k, bottom = top + 17;
        const char* caption = itemText(resources, TEXT_MIN_TIME + k);
        captions[k]->setup(ORect(f.left + 10, top, f.left + 10 + theme->textWidth(caption) - 1, bottom), caption);
        captions[k]->setState(CONTROL_DISABLED);
        formatRow(text, k, s);
        const int right = f.right - 11;
        values[k]->setup(ORect(right - theme->styledTextWidth(text, digitStyle) + 1, top, right, bottom), text);
        values[k]->setState(CONTROL_DISABLED);
        values[k]->setStyle(digitStyle);
        appendControl(captions[k]);
        appendControl(values[k]);
    }

    // 8: the opening, with the focus on Ok.
    setState(DIALOG_OPENING);
    focusControl(ok);
    return 1;
}

int GStatisticsWnd::onTick() {
    IInterface::onTick();
    closeWhenChosen(ok);
    return 1;
}

int GStatisticsWnd::onKeyDown(uint32_t keysym) { return onKeyDownOkOnly(keysym, ok); }
