// The About dialog's layout and keys.
//
// Layout: the texts' lines are 13 pixels; the dialog is 13 x (lines of
// both texts) + the logo's height + 101 high and 40 wider than the widest
// of their lines and the logo (at most the window less 2 each way),
// centred. The inner frame is 10 in from the sides, 28 below the top and
// 52 above the bottom; the upper text hangs 10 below its top, the lower
// text stands 10 above its bottom, and the logo is centred between them.
// Ok is in the bottom-right corner.
#include "interface/about.h"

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

// Text items read only here.
enum : int { TEXT_ABOUT_UPPER = 77, TEXT_ABOUT_LOWER = 78 };

}  // namespace

IAboutWnd* IAboutWnd::create(IWndManager* manager, int16_t resultCommand) {
    IAboutWnd* about = new IAboutWnd;
    onNew(about);
    about->init(manager, resultCommand);
    return about;
}

IAboutWnd::~IAboutWnd() {
    deleteUnlisted(titleFrame);
    deleteUnlisted(okButton);
    deleteUnlisted(logo);
    deleteUnlisted(innerFrame);
    deleteUnlisted(upperText);
    deleteUnlisted(lowerText);
}

void IAboutWnd::init(IWndManager* manager, int16_t resultCommand) {
    resources = manager ? manager->resources : nullptr;
    theme = resources ? resources->theme : nullptr;
    titleFrame = IWinFrame::create(theme, ICutText(item(TXT_ABOUT)).length());
    okButton = IButton::create(theme, ICutText(item(TXT_OK)).length());
    innerFrame = IFrame::create(theme, 0);
    upperText = IText::create(theme);
    lowerText = IText::create(theme);
    logo = IImageControl::create(theme);
    attach(manager, CAPACITY, resultCommand);
}

int32_t IAboutWnd::widestLine(const char* text, int lines) const {
    int32_t widest = 0;
    for (int i = 0; i < lines && *text; ++i) {
        widest = std::max(widest, upperText->measureWidth(text));
        text += textFindChar(text, '\n');
        if (*text) ++text;
    }
    return widest;
}

int IAboutWnd::onOpen() {
    const char* upper = item(TEXT_ABOUT_UPPER);
    const char* lower = item(TEXT_ABOUT_LOWER);
    const OResourceBank* images = theme ? theme->bank : nullptr;
    const int logoWidth = images ? images->width(LOGO_IMAGE) : 0;
    const int logoHeight = images ? images->height(LOGO_IMAGE) : 0;
    const int b = theme ? std::max(theme->textWidth(item(TXT_OK)), theme->textWidth(item(TXT_CANCEL))) + 20 : 20;
    const int m = textCountChar(upper, '\n'), k = textCountChar(lower, '\n');
    const int windowWidth = window ? window->width : 0, windowHeight = window ? window->height : 0;
    const int widest = std::max({widestLine(upper, m), int32_t(logoWidth + 1), widestLine(lower, k)});
    const int w = std::min(widest + 40, windowWidth - 2);
    const int h = std::min(LINE_HEIGHT * (m + k) + logoHeight + 101, windowHeight - 2);
    rect = ORect(0, 0, w - 1, h - 1);
    rect.align(ORect(0, 0, windowWidth, windowHeight), ALIGN_CENTRE, 0);
    IInterface::onOpen();

    titleFrame->setup(rect, ICutText(item(TXT_ABOUT)).c_str());
    titleFrame->setState(CONTROL_DISABLED);
    const ORect inner(rect.left + 10, rect.top + 28, rect.right - 10, rect.bottom - 52);
    innerFrame->setup(inner, nullptr);
    innerFrame->setState(CONTROL_DISABLED);

    ORect upperRect(0, 0, w - 41, LINE_HEIGHT * m);
    upperRect.align(inner, ALIGN_TOP_CENTRE, 10);
    upperText->setup(upper, upperRect, 0);
    ORect lowerRect(0, 0, w - 41, LINE_HEIGHT * k);
    lowerRect.align(inner, ALIGN_BOTTOM_CENTRE, 10);
    lowerText->setup(lower, lowerRect, 0);

    ORect logoRect(0, 0, logoWidth, logoHeight);
    logoRect.align(ORect(inner.left, upperRect.bottom, inner.right, lowerRect.top), ALIGN_CENTRE, 0);
    logo->setup(logoRect, nullptr);
    logo->setState(CONTROL_DISABLED);
    logo->image = LOGO_IMAGE;

    ORect okRect(0, 0, b - 1, BUTTON_HEIGHT - 1);
    okRect.align(rect, ALIGN_BOTTOM_RIGHT, 10);
    okButton->setup(okRect, ICutText(item(TXT_OK)).c_str());

    appendControl(titleFrame);
    appendControl(innerFrame);
    appendControl(upperText);
    appendControl(lowerText);
    appendControl(logo);
    appendControl(okButton);
    setState(DIALOG_OPENING);
    focusControl(okButton);
    return 1;
}

int IAboutWnd::onKeyDown(uint32_t keysym) { return onKeyDownOkOnly(keysym, okButton); }

int IAboutWnd::onTick() {
    IInterface::onTick();
    if (closeWhenChosen(okButton)) resultCommand = CMD_MENU;
    return 1;
}
