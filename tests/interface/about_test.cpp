// The About dialog over the synthetic font, with the maker's logo (image
// 235) swapped for a picture of a chosen size: its layout, its texts as
// drawn, and its keys, which all close it into the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/commands.h"
#include "engine/maker.h"
#include "interface/about.h"
#include "interface/language.h"
#include "support/dialogs.h"
#include "support/rect_print.h"

using test::keysym;
using test::TestWndManager;

namespace {

constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t LOGO_COLOUR = 0x00A0FF;

// Lines of the English texts 77 and 78 without their markup.
const std::string LINES[] = {"Sandy Lobbo", "Travel Release", "v 1.6",          "Developed by",
                             "Games for",   "Windows, MacOS,", "PocketPC, Symbian,", "PalmOS & Linux",
                             std::string("(c) ") + MAKER_HOST};

struct About : ::testing::Test {
    TestWndManager manager;

    // Replaces the bank's image 235 by an opaque picture of the size.
    void logo(int w, int h) {
        // The old picture is deleted before its slot takes the new one.
        delete manager.bank->images[IAboutWnd::LOGO_IMAGE];
        manager.bank->images[IAboutWnd::LOGO_IMAGE] = test::makeImage(IMAGE_OPAQUE, w, h, LOGO_COLOUR);
    }
    IAboutWnd* open() {
        IAboutWnd* about = IAboutWnd::create(&manager, CMD_MENU);
        manager.pushDialog(about);
        // Ticks until the opening ends, since keys are ignored before then (see
        // KeysWaitForTheOpeningToEnd).
        test::tickThrough(manager);
        return about;
    }
    int width(const std::string& s) const { return manager.theme().textWidth(s.c_str()); }
    uint32_t at(int x, int y) const { return manager.surface->colourAt(x, y); }
    // The first column on row y from x on that is not the background.
    int inkFrom(int x, int y) const {
        // Scans to the surface's right edge at 640 and gives -1 when the whole row is background.
        for (; x < 640; ++x)
            if (at(x, y) != manager.theme().backgroundColour) return x;
        return -1;
    }
    // Ticks until the dialog has been popped.
    bool finish() {
        // At most 40 ticks of 30; false means the dialog never closed.
        for (int i = 0; i < 40; ++i) {
            manager.onTick(30);
            if (manager.dialogs->count == 0) return true;
        }
        return false;
    }
};

TEST_F(About, AWideLogoSetsTheWidth) {
    // 13 lines of text (6 + 7), a 400 x 40 logo: 441 x 310, centred.
    logo(400, 40);
    IAboutWnd* about = open();
    // Centred on 640 × 480: (640 − 441) / 2 rounds to 100 and (480 − 310) / 2 is 85, so the
    // inclusive edges are 100..540 and 85..394.
    EXPECT_EQ(about->rect, ORect(100, 85, 540, 394));
    ASSERT_EQ(about->controls->count, 6);
    IControl* const order[] = {about->titleFrame, about->innerFrame, about->upperText,
                               about->lowerText,  about->logo,       about->okButton};
    // The order is frames, texts, logo, then button, and only the button is not disabled: it holds
    // the focus.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(about->controls->items[i], order[i]) << i;
    EXPECT_EQ(about->titleFrame->rect, about->rect);
    EXPECT_STREQ(about->titleFrame->text, "About");
    // The inner frame sits 10 pixels inside the dialog's sides and 28 below its top.
    EXPECT_EQ(about->innerFrame->rect, ORect(110, 113, 530, 342));
    EXPECT_EQ(about->innerFrame->textCapacity, 0);
    EXPECT_EQ(about->upperText->rect, ORect(120, 123, 520, 201));
    EXPECT_EQ(about->lowerText->rect, ORect(120, 240, 520, 331));
    EXPECT_EQ(about->logo->rect, ORect(120, 200, 520, 240));
    EXPECT_EQ(about->logo->image, 235);
    EXPECT_EQ(about->okButton->rect, ORect(481, 352, 529, 383));
    EXPECT_STREQ(about->okButton->text, "Ok");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(about->controls->items[i]->state, CONTROL_DISABLED) << i;
    EXPECT_EQ(about->okButton->state, CONTROL_FOCUSED);
}

TEST_F(About, ItsTextsAreDrawnCentredAroundTheLogo) {
    logo(400, 40);
    open();
    const uint32_t ink = manager.theme().textColour[0][CONTROL_NORMAL];
    EXPECT_EQ(inkFrom(120, 123), 120 + (401 - width("Sandy Lobbo")) / 2);
    EXPECT_EQ(at(inkFrom(120, 123), 123), ink);
    EXPECT_EQ(inkFrom(120, 136), 120 + (401 - width("Travel Release")) / 2);
    // The version line is red.
    EXPECT_EQ(at(120 + (401 - width("v 1.6")) / 2, 149), RED);
    // Item 78 begins with an empty line: "Games for" is on its second.
    EXPECT_EQ(inkFrom(120, 253), 120 + (401 - width("Games for")) / 2);
    // The 400 × 40 picture fills columns 120..519 and rows 200..239 from the logo rectangle's top
    // left.
    EXPECT_EQ(at(120, 200), LOGO_COLOUR);
    EXPECT_EQ(at(519, 239), LOGO_COLOUR);
}

TEST_F(About, TheWidestLineSetsTheWidthOfANarrowLogo) {
    logo(20, 10);
    IAboutWnd* about = open();
    int widest = 0;
    for (const std::string& line : LINES) widest = std::max(widest, width(line));
    // The width is the content width plus 40; with the wide logo the content is its 401-column
    // rectangle, giving 441.
    EXPECT_EQ(about->rect.right - about->rect.left + 1, widest + 40);
    // Height is 13 lines of 13 plus the logo's 10 plus 101; with the 40-high logo the same sum
    // gives 310.
    EXPECT_EQ(about->rect.bottom - about->rect.top + 1, 13 * 13 + 10 + 101);
}

TEST(AboutWithoutLogo, AMissingLogoTakesNoRoomAndDrawsNothing) {
    // The manager is built with a number one below the logo's image, and the checks expect the
    // logo to take no room.
    TestWndManager manager(IAboutWnd::LOGO_IMAGE - 1);
    IAboutWnd* about = IAboutWnd::create(&manager, CMD_MENU);
    manager.pushDialog(about);
    test::tickThrough(manager);
    // With no logo the height is 13 × 13 + 101 = 270.
    EXPECT_EQ(about->rect.bottom - about->rect.top + 1, 13 * 13 + 101);
    EXPECT_EQ(about->logo->rect.right - about->logo->rect.left, 0);
    EXPECT_EQ(about->state, DIALOG_ACTIVE);
}

TEST_F(About, ReturnEscapeAndOkAllCloseIntoTheMenu) {
    // Enter, Escape, Space pressed and released, and a click 5 pixels inside Ok must each pop the
    // dialog, count as no cancel and send only CMD_MENU.
    for (int way = 0; way < 4; ++way) {
        IAboutWnd* about = open();
        // Cleared so that only this round's commands are compared.
        manager.commands.clear();
        switch (way) {
        case 0: manager.onKeyDown(keysym(KEY_ENTER)); break;
        case 1: manager.onKeyDown(keysym(KEY_ESCAPE)); break;
        case 2:
            manager.onKeyDown(keysym(KEY_SPACE));
            manager.onKeyUp(keysym(KEY_SPACE));
            break;
        default:
            manager.onPointerDown(int16_t(about->okButton->rect.left + 5), int16_t(about->okButton->rect.top + 5));
            manager.onPointerUp(int16_t(about->okButton->rect.left + 5), int16_t(about->okButton->rect.top + 5));
            break;
        }
        ASSERT_TRUE(finish()) << way;
        EXPECT_EQ(manager.lastCancelled, 0) << way;
        EXPECT_EQ(manager.commands, std::vector<int>{CMD_MENU}) << way;
    }
}

TEST_F(About, KeysWaitForTheOpeningToEnd) {
    IAboutWnd* about = IAboutWnd::create(&manager, CMD_MENU);
    manager.pushDialog(about);
    test::tickThrough(manager, 3);
    // During the opening, Enter is not taken, and the dialog later still reaches the active state
    // instead of closing.
    EXPECT_EQ(about->onKeyDown(keysym(KEY_ENTER)), 0);
    test::tickThrough(manager, 30);
    EXPECT_EQ(about->state, DIALOG_ACTIVE);
}

TEST_F(About, TheTitleComesFromTheCurrentLanguage) {
    // The title is read after the language changes, so French gives "Au sujet".
    manager.resources->language->select(LANGUAGE_FRENCH);
    IAboutWnd* about = open();
    EXPECT_STREQ(about->titleFrame->text, "Au sujet");
}

}  // namespace
