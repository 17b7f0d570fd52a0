// The best-results window's layout, rows and buttons.
//
// Layout: 25 "W" wide or the level's name plus 40, whichever is wider (at
// most the window less 4), 292 high, centred; Publish at the bottom left,
// Ok at the bottom right, Clear centred between them; the level frame from
// 28 below the top to 52 above the bottom. Rows stand a tenth of the
// frame's height less one pixel apart (20 pixels), the first 12 below the
// frame's top: the name at the left, the score right-aligned 10 inside.
#include "interface/top10_window.h"

#include <algorithm>

#include "engine/commands.h"
#include "engine/platform.h"
#include "engine/text.h"
#include "engine/window.h"
#include "interface/cut_text.h"
#include "interface/language.h"
#include "interface/top10.h"
#include "interface/window_manager.h"
#include "match/resources.h"
#include "match/settings.h"

namespace {

enum { LEVEL_NAME_SIZE = 64 };

}  // namespace

ITop10Wnd* ITop10Wnd::create(IWndManager* manager, int16_t resultCommand) {
    if (!manager || !manager->resources || !manager->resources->settings) return nullptr;
    ITop10Wnd* dialog = new ITop10Wnd;
    onNew(dialog);
    dialog->init(manager, resultCommand);
    return dialog;
}

ITop10Wnd::~ITop10Wnd() {
    deleteUnlisted(title);
    deleteUnlisted(levelFrame);
    deleteUnlisted(ok);
    deleteUnlisted(publish);
    deleteUnlisted(clear);
    for (int i = 0; i < ROWS; ++i) {
        deleteUnlisted(names[i]);
        deleteUnlisted(scores[i]);
    }
}

int ITop10Wnd::fileNumber() const { return resources->settings->top10FileNumber(); }

void ITop10Wnd::init(IWndManager* manager, int16_t resultCommand) {
    resources = manager->resources;
    theme = resources->theme;
    title = IWinFrame::create(theme, ICutText(item(TXT_TOP10)).length());
    levelFrame = IFrame::create(theme, NAME_CAPACITY);
    ok = IButton::create(theme, ICutText(item(TXT_OK)).length());
    publish = IButton::create(theme, ICutText(item(TXT_PUBLISH)).length());
    clear = IButton::create(theme, ICutText(item(TXT_CLEAR)).length());
    for (int i = 0; i < ROWS; ++i) {
        names[i] = ILabel::create(theme, NAME_CAPACITY);
        scores[i] = IFormattedLabel::create(theme, SCORE_CAPACITY);
    }
    attach(manager, CAPACITY, resultCommand);
}

int ITop10Wnd::onOpen() {
    char levelName[LEVEL_NAME_SIZE];
    resources->settings->levelName(levelName, resources->language);
    const int windowWidth = window ? window->width : 640, windowHeight = window ? window->height : 480;

    // 1-2: the size, centred.
    int w = std::max(25 * theme->textWidth("W"), theme->textWidth(levelName) + 40);
    if (w >= windowWidth - 4) w = windowWidth - 4;
    rect = ORect(0, 0, w - 1, HEIGHT - 1);
    rect.align(ORect(0, 0, windowWidth, windowHeight), ALIGN_CENTRE, 0);
    IInterface::onOpen();

    // 3-8: the title, the buttons and the level frame.
    title->setup(rect, ICutText(item(TXT_TOP10)).c_str());
    title->setState(CONTROL_DISABLED);
    auto place = [this](IButton* button, int text, const ORect& against, uint8_t mode, int16_t margin) {
        ORect r(0, 0, theme->textWidth(item(text)) + 20 - 1, BUTTON_HEIGHT - 1);
        r.align(against, mode, margin);
        button->setup(r, ICutText(item(text)).c_str());
    };
    place(ok, TXT_OK, rect, ALIGN_BOTTOM_RIGHT, 10);
    place(publish, TXT_PUBLISH, rect, ALIGN_BOTTOM_LEFT, 10);
    const ORect between(publish->rect.right, publish->rect.top, ok->rect.left, publish->rect.bottom);
    place(clear, TXT_CLEAR, between, ALIGN_CENTRE, 0);
    levelFrame->setup(ORect(rect.left + 10, rect.top + 28, rect.right - 10, rect.bottom - 52), nullptr);
    levelFrame->setText(ICutText(levelName).c_str());
    levelFrame->setState(CONTROL_DISABLED);

    // 9: the list, the rows and the first focus.
    appendControl(title);
    appendControl(levelFrame);
    appendControl(ok);
    appendControl(publish);
    appendControl(clear);
    for (int i = 0; i < ROWS; ++i) {
        appendControl(names[i]);
        appendControl(scores[i]);
    }
    setState(DIALOG_OPENING);
    fillRows();
    focusControl(ok);
    return 1;
}

void ITop10Wnd::fillRows() {
    ITop10Table table;
    table.reset(nullptr);
    if (!table.load(fileNumber())) table.reset(resources);

    digitStyle = ITextStyle();
    digitStyle.fixedWidth = 1;
    digitStyle.spacing = int8_t(theme->textWidth("9") - theme->textWidth("W") + 1);

    const ORect& f = levelFrame->rect;
    const int step = ((f.bottom - f.top) - 9) / 10;
    const ITextStyle plain;
    for (int i = 0; i < ROWS; ++i) {
        const int top = f.top + step * i + 12, bottom = top + 12;
        const int left = f.left + 10;
        names[i]->setup(ORect(left, top, left + theme->styledTextWidth(table.name[i], plain), bottom), table.name[i]);
        names[i]->setState(CONTROL_DISABLED);
        char text[12];
        if (table.score[i] == 0)
            textCopy(text, "-");
        else
            intToText(text, table.score[i]);
        const int right = f.right - 10;
        scores[i]->setup(ORect(right - theme->styledTextWidth(text, digitStyle), top, right, bottom), text);
        scores[i]->setState(CONTROL_DISABLED);
        scores[i]->setStyle(digitStyle);
    }
    if (table.score[0] == 0) {
        publish->setState(CONTROL_DISABLED);
        clear->setState(CONTROL_DISABLED);
    }
    if (state == DIALOG_ACTIVE) {
        drawControls();
        if (window) window->present(ORect(0, 0, window->width - 1, window->height - 1));
    }
}

void ITop10Wnd::setState(uint8_t value) {
    IInterface::setState(value);
    if (value == DIALOG_ACTIVE) fillRows();
}

bool ITop10Wnd::clearTable() {
    // Results of this level still waiting to be written are cleared with
    // the rows: the exit must not bring them back into the emptied table.
    resources->result.dropUnsaved(resources->settings->level);
    ITop10Table table;
    table.reset(resources);
    // A failed write keeps the older file and is said on stderr by the
    // save itself.
    return table.save(fileNumber());
}

int ITop10Wnd::onTick() {
    IInterface::onTick();
    if (state == DIALOG_ACTIVE) {
        if (activated == clear) {
            activated = nullptr;
            // A question that never reaches the screen is not an Ok.
            if (IWndManager* m = manager()) {
                m->lastCancelled = 1;
                m->doCommand(CMD_ASK_CLEAR);
            }
            setState(DIALOG_WAITING);
        } else if (activated == ok) {
            activated = nullptr;
            cancelled = 0;
            setState(DIALOG_CLOSING);
        } else if (activated == publish) {
            activated = nullptr;
            cancelled = 0;
            resultCommand = CMD_PUBLISH;
            setState(DIALOG_CLOSING);
        }
    } else if (state == DIALOG_WAITING) {
        const IWndManager* m = manager();
        if (m && m->lastCancelled == 0) {
            clearTable();
            fillRows();
        }
        setState(DIALOG_ACTIVE);
    }
    return 1;
}

// The window has no Cancel: Return and Escape both close it as Ok.
int ITop10Wnd::onKeyDown(uint32_t keysym) { return onKeyDownOkOnly(keysym, ok); }
