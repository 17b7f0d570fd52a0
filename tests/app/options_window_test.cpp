/*
 * Tests for the options dialog built by GOptionsWnd: the controls it holds, their pixel layout
 * derived from text widths, how it shows the stored settings, and which closing paths write them.
 * The fixture takes manager, settings, log and the open, click, tap, closeOut and stored helpers
 * from test::GameDialogs; stored() snapshots the settings so a test can prove that nothing else
 * changed. Choices are held in the controls until Ok, which writes them and sends the dialog's
 * apply command, while Cancel and Escape send CMD_NONE. A second fixture draws the real dialog and
 * measures blank pixel columns between radio labels and circles.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/options_window.h"
#include "engine/commands.h"
#include "engine/surface.h"
#include "interface/language.h"
#include "match/resources.h"
#include "match/settings.h"
#include "support/rect_print.h"
#include "support/setup_dialogs.h"
#include "support/shell.h"

using test::widthOf;

namespace {

struct Options : ::testing::Test, test::GameDialogs<test::TestWndManager> {
    // The synthetic font: "W" measures 10, the check box and radio pictures 4.
    int tw(const char* text) const { return manager.theme().textWidth(text); }
    // Includes item 0, the title.
    std::vector<std::string> texts(const GOptionsWnd& d) const {
        std::vector<std::string> all;
        for (int i = 0; i < d.controls->count; ++i) all.push_back(d.controls->items[i]->text);
        return all;
    }
    // pointing and musicPlayer decide whether the Controls frame with its two radios and the Music
    // box are built; both are on by default.
    GOptionsWnd* make(int pointing = 1, int musicPlayer = 1) {
        return GOptionsWnd::create(&manager, CMD_APPLY_OPTIONS, pointing, musicPlayer);
    }
};

TEST_F(Options, LaysOutEveryControlFromTheTextWidths) {
    GOptionsWnd* d = make();
    EXPECT_EQ(texts(*d), (std::vector<std::string>{"Options", "Volume", "Controls", "Sound", "Effects", "Music",
                                                    "Low", "Medium", "High", "Keys", "Stylus", "Autosave", "Ok",
                                                    "Cancel"}));
    for (int i = 0; i < d->controls->count; ++i)
        EXPECT_EQ(d->controls->items[i]->state, i < 3 ? CONTROL_DISABLED : CONTROL_NORMAL) << i;

    // 18 "W" by 240, centred; the inner area starts at (240, 148).
    EXPECT_EQ(d->rect, ORect(230, 120, 409, 359));
    EXPECT_EQ(d->title->rect, d->rect);
    // Check boxes are as wide as their text plus 10 and 18 rows high.
    EXPECT_EQ(d->sound->rect, ORect(240, 148, 240 + tw("Sound") + 10 - 1, 165));
    EXPECT_EQ(d->music->rect, ORect(398 - tw("Music") - 10 + 1, 148, 398, 165)) << "one pixel inside the right edge";
    EXPECT_EQ(d->effects->rect, ORect(240, 166, 240 + tw("Effects") + 10 - 1, 183));
    // The frame spans the whole 160-pixel inner width, 240 to 399.
    EXPECT_EQ(d->volumeFrame->rect, ORect(240, 193, 399, 228));

    // One row of three radios, each as wide as its text and picture, spread
    // by the margin left after them (at least 1).
    const int w[3] = {tw("Low") + 9, tw("Medium") + 9, tw("High") + 9};
    // For example, radio widths of 30, 40 and 30 give (160 - 100 - 20) / 3 = 13; labels too wide
    // for that still get a margin of 1.
    const int m = std::max((160 - w[0] - w[1] - w[2] - 20) / 3, 1);
    EXPECT_EQ(d->volume[0]->rect, ORect(240 + m, 202, 240 + m + w[0] - 1, 219));
    // Each radio starts one margin after the right end of the one before.
    const int x1 = 240 + m + w[0] + m, x2 = x1 + w[1] + m;
    EXPECT_EQ(d->volume[1]->rect, ORect(x1, 202, x1 + w[1] - 1, 219));
    EXPECT_EQ(d->volume[2]->rect, ORect(x2, 202, x2 + w[2] - 1, 219));

    // The controls frame 17 below, Keys and Stylus centred in its halves.
    EXPECT_EQ(d->controlsFrame->rect, ORect(240, 245, 399, 280));
    const int keys = tw("Keys") + 9, stylus = tw("Stylus") + 9;
    // Keys is centred between 240 and 320; with keys = 49 its left edge is (560 - 49 + 1) / 2 =
    // 256.
    EXPECT_EQ(d->input[0]->rect, ORect((240 + 320 - keys + 1) / 2, 254, (240 + 320 - keys + 1) / 2 + keys - 1, 271));
    EXPECT_EQ(d->input[1]->rect,
              ORect((321 + 401 - stylus + 1) / 2, 254, (321 + 401 - stylus + 1) / 2 + stylus - 1, 271));
    const int autosave = tw("Autosave") + 9;
    // Autosave is centred across the full inner width.
    const int autosaveLeft = (240 + 399 - autosave + 1) / 2;
    EXPECT_EQ(d->autosave->rect, ORect(autosaveLeft, 290, autosaveLeft + autosave - 1, 307));

    // Both buttons take the wider text plus 20. Cancel ends 10 pixels inside the right edge, and
    // Ok ends 11 pixels left of Cancel's left edge.
    const int btnW = std::max(tw("Ok"), tw("Cancel")) + 20;
    EXPECT_EQ(d->cancel->rect, ORect(409 - btnW - 10, 317, 408 - 10, 348));
    EXPECT_EQ(d->ok->rect, ORect(409 - 2 * btnW - 20, 317, 408 - btnW - 20, 348));
    // Index 12 is Ok in the list above.
    EXPECT_EQ(d->focusIndex, 12) << "Ok holds the first focus";
    delete d;
}

// Dropping the Controls frame, its radios and Music makes the dialog 48 pixels shorter (192 high)
// and it stays centred.
TEST_F(Options, WithoutPointerOrMusicTheirControlsAreLeftOut) {
    GOptionsWnd* d = make(0, 0);
    EXPECT_EQ(texts(*d), (std::vector<std::string>{"Options", "Volume", "Sound", "Effects", "Low", "Medium", "High",
                                                    "Autosave", "Ok", "Cancel"}));
    EXPECT_EQ(d->rect, ORect(230, 144, 409, 335));
    EXPECT_EQ(d->volumeFrame->rect, ORect(240, 217, 399, 252));
    EXPECT_EQ(d->autosave->rect.top, 262) << "10 below the volume row's area";
    EXPECT_EQ(d->cancel->rect.top, 293);
    delete d;

    // Ok keeps the stored input method and music switch it could not show.
    settings.inputMethod = INPUT_KEYS;
    settings.music = 0;
    // Enter closes through Ok even though the hidden controls were never shown.
    open(make(0, 0));
    tap(KEY_ENTER);
    closeOut();
    EXPECT_EQ(settings.inputMethod, INPUT_KEYS);
    EXPECT_EQ(settings.music, 0);
    EXPECT_EQ(manager.commands, std::vector<int>{CMD_APPLY_OPTIONS});
}

// The dialog width depends only on the width of "W", while check boxes, radios and buttons follow
// the translated text.
TEST_F(Options, AFrenchTableChangesOnlyTheTextBoundWidths) {
    manager.resources->language->select(LANGUAGE_FRENCH);
    GOptionsWnd* d = make();
    EXPECT_EQ(widthOf(d->rect), 180) << "18 \"W\" in every language";
    EXPECT_STREQ(d->sound->text, "Bruit");
    EXPECT_EQ(widthOf(d->sound->rect), tw("Bruit") + 10);
    EXPECT_EQ(widthOf(d->autosave->rect), tw("Autosauver") + 9);
    EXPECT_EQ(widthOf(d->ok->rect), std::max(tw("Ok"), tw("Annuler")) + 20);
    delete d;
}

// The last case holds values outside every known constant: the volume falls back to Medium, and
// since any input other than Keys is shown as Stylus, Stylus is checked.
TEST_F(Options, ShowTheStoredSettings) {
    const struct {
        uint8_t sound, music, effects, autosave, volume, input;
        int volumeShown;  // the checked volume radio
    } cases[] = {
        {1, 1, 1, 1, VOLUME_LOW, INPUT_STYLUS, 0},
        {0, 0, 0, 0, VOLUME_HIGH, INPUT_KEYS, 2},
        {1, 0, 1, 0, VOLUME_MEDIUM, INPUT_KEYS, 1},
        {0, 1, 0, 1, 9, 7, 1},  // out of range: the defaults, Medium and Stylus
    };
    for (const auto& c : cases) {
        settings.sound = c.sound, settings.music = c.music, settings.effects = c.effects;
        settings.autosave = c.autosave, settings.volume = c.volume, settings.inputMethod = c.input;
        GOptionsWnd* d = make();
        EXPECT_EQ(d->sound->checked, c.sound);
        EXPECT_EQ(d->music->checked, c.music);
        EXPECT_EQ(d->effects->checked, c.effects);
        EXPECT_EQ(d->autosave->checked, c.autosave);
        // Exactly one volume radio is checked.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(d->volume[k]->checked, k == c.volumeShown) << k;
        EXPECT_EQ(d->input[0]->checked, c.input == INPUT_KEYS);
        EXPECT_EQ(d->input[1]->checked, c.input != INPUT_KEYS);
        delete d;
    }
}

TEST_F(Options, OkWritesTheChoicesAndAppliesThem) {
    settings.sound = 1, settings.music = 1, settings.effects = 1, settings.autosave = 0;
    settings.volume = VOLUME_MEDIUM, settings.inputMethod = INPUT_STYLUS;
    // Snapshot taken before any click, to compare all other settings after Ok.
    std::vector<uint8_t> expected = stored();
    GOptionsWnd* d = open(make());
    click(d->sound);
    click(d->autosave);
    click(d->volume[0]);
    click(d->input[0]);
    EXPECT_EQ(d->state, DIALOG_ACTIVE) << "choosing does not close";
    EXPECT_TRUE(settings.sound) << "nothing is written before Ok";
    click(d->ok);
    closeOut();
    EXPECT_EQ(manager.commands, std::vector<int>{CMD_APPLY_OPTIONS});
    EXPECT_EQ(manager.lastCancelled, 0);
    // Applying the options is the last thing the game logs.
    EXPECT_EQ(log.back(), "applyOptions");

    GSettings chosen = settings;
    EXPECT_EQ(chosen.sound, 0);
    EXPECT_EQ(chosen.music, 1);
    EXPECT_EQ(chosen.effects, 1);
    EXPECT_EQ(chosen.autosave, 1);
    EXPECT_EQ(chosen.volume, VOLUME_LOW);
    EXPECT_EQ(chosen.inputMethod, INPUT_KEYS);
    // Nothing else changed.
    settings.sound = 1, settings.autosave = 0, settings.volume = VOLUME_MEDIUM, settings.inputMethod = INPUT_STYLUS;
    EXPECT_EQ(stored(), expected);
}

TEST_F(Options, ReturnAppliesEvenWithoutAChange) {
    const std::vector<uint8_t> before = stored();
    GOptionsWnd* d = open(make());
    tap(KEY_DOWN);  // the focus leaves Ok: Return still applies through Ok
    tap(KEY_ENTER);
    // One tick lets the dialog act on Return and start closing.
    manager.onTick(30);
    EXPECT_EQ(d->state, DIALOG_CLOSING);
    EXPECT_EQ(d->cancelled, 0);
    closeOut();
    EXPECT_EQ(manager.commands, std::vector<int>{CMD_APPLY_OPTIONS});
    // Ok with no changes still sends the apply command and leaves every setting as it was.
    EXPECT_EQ(stored(), before);
}

TEST_F(Options, CancelAndEscapeLeaveEverySetting) {
    // Both paths must discard four staged changes and still send CMD_NONE with the cancelled flag
    // set.
    for (bool escape : {false, true}) {
        manager.commands.clear();
        const std::vector<uint8_t> before = stored();
        GOptionsWnd* d = open(make());
        click(d->sound);
        click(d->effects);
        click(d->volume[2]);
        click(d->input[0]);
        if (escape)
            tap(KEY_ESCAPE);
        else
            click(d->cancel);
        closeOut();
        EXPECT_EQ(manager.commands, std::vector<int>{CMD_NONE}) << (escape ? "Escape" : "Cancel");
        EXPECT_EQ(manager.lastCancelled, 1);
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(Options, SpaceTogglesTheFocusedSwitchWithoutClosing) {
    settings.sound = 1;
    GOptionsWnd* d = open(make());
    // Index 3 is Sound in the control list.
    d->setFocus(3);  // Sound
    tap(KEY_SPACE);
    manager.onTick(30);
    EXPECT_EQ(d->sound->checked, 0);
    EXPECT_EQ(d->state, DIALOG_ACTIVE);
    tap(KEY_SPACE);
    EXPECT_EQ(d->sound->checked, 1);
    // Toggling changes only the check box; the setting waits for Ok.
    EXPECT_EQ(settings.sound, 1);
}

// In two-player mode Stylus is disabled and Keys is forced, and the setting is written already
// while the dialog opens, so a later Escape does not undo it.
TEST_F(Options, TwoPlayersUseTheKeys) {
    settings.humanSide = HUMAN_TWO_PLAYER;
    settings.inputMethod = INPUT_STYLUS;
    GOptionsWnd* d = open(make());
    EXPECT_EQ(d->input[1]->state, CONTROL_DISABLED);
    EXPECT_EQ(d->input[0]->checked, 1);
    EXPECT_EQ(d->input[1]->checked, 0);
    EXPECT_EQ(settings.inputMethod, INPUT_KEYS) << "set on opening, even if the dialog is cancelled";
    tap(KEY_ESCAPE);
    closeOut();
    EXPECT_EQ(settings.inputMethod, INPUT_KEYS);
}

TEST_F(Options, KeysWaitUntilTheDialogIsActive) {
    GOptionsWnd* d = make();
    manager.pushDialog(d);
    EXPECT_EQ(d->onKeyDown(test::keysym(KEY_ESCAPE)), 0);
    EXPECT_EQ(d->state, DIALOG_OPENING);
    // Without a manager no dialog is created.
    EXPECT_EQ(GOptionsWnd::create(nullptr, CMD_APPLY_OPTIONS), nullptr);
}

// The dialog as the game draws it with the generated font: every radio's
// label ends at least 3 blank columns before the circle of the radio on its
// right, and farther from it than from its own circle, so that no label
// reads as the next one's.
class OptionsPicture : public ::testing::Test {
protected:
    test::ShellPaths paths;
    std::vector<std::string> log;

    // Whether column x holds anything but the background over the rows of r.
    static bool inked(const OSurface& s, int x, const ORect& r) {
        for (int y = r.top; y <= r.bottom; ++y)
            if (s.colourAt(x, y) != 0xFFFFFF) return true;
        return false;
    }
    // The blank columns left of the first ink at or after x, over the rows of r.
    static int blankBefore(const OSurface& s, int x, const ORect& r) {
        while (!inked(s, x, r)) ++x;
        int blank = 0;
        for (--x; x > 0 && !inked(s, x, r); --x) ++blank;
        return blank;
    }
};

// The dialog is opened through CMD_OPTIONS and measured in both languages. Ok must hold the focus
// so no highlight changes the pixels around a radio.
TEST_F(OptionsPicture, EveryLabelKeepsItsDistanceFromTheNextRadio) {
    for (int language : {LANGUAGE_FRENCH, LANGUAGE_ENGLISH}) {
        test::TestWindow w(&log);
        w.resources->settings->language = uint8_t(language);
        w.resources->language->select(language);
        w.doCommand(CMD_OPTIONS);
        test::tickThrough(w, 12);
        auto* d = dynamic_cast<GOptionsWnd*>(w.topDialog());
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->state, DIALOG_ACTIVE);
        ASSERT_EQ(d->focusIndex, d->controls->count - 2) << "Ok has the focus: no radio is highlighted";
        // The width of the unchecked radio picture, used to step past a circle.
        const int circle = w.bank->width(SKIN_RADIO_OFF);
        OSurface& s = *w.surface;
        // The surface is locked while its pixels are read and unlocked after the loop.
        s.lock();
        const std::pair<const IControl*, const IControl*> pairs[] = {
            {d->volume[0], d->volume[1]}, {d->volume[1], d->volume[2]}, {d->input[0], d->input[1]}};
        for (const auto& [left, right] : pairs) {
            // From the circle to its own label, and from the label to the next circle.
            const int own = blankBefore(s, left->rect.left + 2 + circle, left->rect);
            // Starting at the next radio's left edge, the first ink is its circle, so next is the
            // gap back to the end of this label, measured over this radio's rows.
            const int next = blankBefore(s, right->rect.left, left->rect);
            EXPECT_GE(next, 3) << "\"" << left->text << "\", language " << language;
            EXPECT_GT(next, own) << "\"" << left->text << "\", language " << language;
        }
        s.unlock();
    }
}

}  // namespace
