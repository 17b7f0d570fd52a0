// The options dialog's layout and what its Ok writes.
//
// Layout (widths in the bitmap font; cw, rw the check box and radio button
// pictures): a dialog 18 "W" wide, 240 high (192 without a pointing
// device), centred. Sound at the top-left of the inner area, Music at its
// top-right, Effects below Sound; the Volume frame 10 below Effects with
// its three radios in one row of column widths; the Controls frame 17
// below that with Keys and Stylus centred in its halves; Autosave centred
// 10 below the last frame; Ok and Cancel at the bottom-right.
#include "app/options_window.h"

#include "app/dialog_layout.h"
#include "engine/commands.h"
#include "engine/seal/music.h"
#include "interface/language.h"
#include "interface/theme.h"
#include "interface/window_manager.h"
#include "match/resources.h"
#include "match/settings.h"

namespace {

// Text items read only here.
enum : int {
    TEXT_SOUND = 19,
    TEXT_MUSIC = 20,
    TEXT_LOW = 21,  // Low, Medium, High follow in order
    TEXT_VOLUME = 24,
    TEXT_AUTOSAVE = 28,
    TEXT_CONTROLS = 36,
    TEXT_KEYS = 37,
    TEXT_STYLUS = 38,
    TEXT_EFFECTS = 59,
};

enum { CHECK_HEIGHT = 18, BUTTON_HEIGHT = 32, FRAME_HEIGHT = 36 };

int widthOf(const ORect& r) { return r.right - r.left + 1; }

// A stored value outside its range is read as its default, so that it
// checks a radio button of its group (none checked would make Ok store the
// group's last member).
uint8_t storedVolume(const GSettings& s) { return s.volume <= VOLUME_HIGH ? s.volume : uint8_t(VOLUME_MEDIUM); }
// (The Keys and Stylus radios exist only with a pointing device, whose
// default method is the stylus.)
uint8_t storedInput(const GSettings& s) {
    return s.inputMethod <= INPUT_STYLUS ? s.inputMethod : uint8_t(INPUT_STYLUS);
}

}  // namespace

GOptionsWnd* GOptionsWnd::create(IWndManager* manager, int16_t resultCommand, int pointingDevice, int musicPlayer) {
    if (!manager || !manager->resources || !manager->resources->settings) return nullptr;
    GOptionsWnd* dialog = new GOptionsWnd;
    onNew(dialog);
    dialog->init(manager, resultCommand, pointingDevice, musicPlayer);
    return dialog;
}

void GOptionsWnd::init(IWndManager* manager, int16_t resultCommand, int pointingDevice, int musicPlayer) {
    resources = manager->resources;
    theme = resources->theme;
    auto checkBox = [&](int item) { return ICheckBox::create(theme, capacityFor(itemText(resources, item))); };
    title = IWinFrame::create(theme, capacityFor(itemText(resources, TXT_OPTIONS)));
    autosave = checkBox(TEXT_AUTOSAVE);
    sound = checkBox(TEXT_SOUND);
    if (musicPlayer) music = checkBox(TEXT_MUSIC);
    effects = checkBox(TEXT_EFFECTS);
    for (IRadioButton*& radio : volume) {
        radio = IRadioButton::create(theme, RADIO_CAPACITY);
        radio->radioGroup = VOLUME_GROUP;
    }
    if (pointingDevice) {
        for (IRadioButton*& radio : input) {
            radio = IRadioButton::create(theme, RADIO_CAPACITY);
            radio->radioGroup = INPUT_GROUP;
        }
    }
    volumeFrame = IFrame::create(theme, capacityFor(itemText(resources, TEXT_VOLUME)));
    if (pointingDevice) controlsFrame = IFrame::create(theme, capacityFor(itemText(resources, TEXT_CONTROLS)));
    ok = IButton::create(theme, capacityFor(itemText(resources, TXT_OK)));
    cancel = IButton::create(theme, capacityFor(itemText(resources, TXT_CANCEL)));
    attach(manager, CAPACITY, resultCommand);
}

int GOptionsWnd::onOpen() {
    GSettings& settings = *resources->settings;
    auto textWidth = [&](const char* text) -> int { return theme->textWidth(text); };
    auto itemWidth = [&](int item) { return textWidth(itemText(resources, item)); };
    const OResourceBank* bank = theme->bank;
    const int cw = bank ? bank->width(SKIN_CHECK_OFF) : 0;
    const int rw = bank ? bank->width(SKIN_RADIO_OFF) : 0;
    const int btnW = std::max(itemWidth(TXT_OK), itemWidth(TXT_CANCEL)) + 20;

    // 1-2: the dialog, its title and the inner area.
    rect = sizedRect(18 * textWidth("W"), input[0] ? 240 : 192);
    rect.align(windowArea(window), ALIGN_CENTRE, 0);
    IInterface::onOpen();
    title->setup(rect, itemText(resources, TXT_OPTIONS));
    title->setState(CONTROL_DISABLED);
    const ORect area(rect.left + 10, rect.top + 28, rect.right - 10, rect.bottom - 10);

    // 3-5: the switches.
    ORect r = sizedRect(itemWidth(TEXT_SOUND) + 2 * (cw + 1), CHECK_HEIGHT);
    r.align(area, ALIGN_TOP_LEFT, 0);
    sound->setup(r, itemText(resources, TEXT_SOUND));
    sound->setChecked(settings.sound == 1);
    if (music) {
        r = sizedRect(itemWidth(TEXT_MUSIC) + 2 * (cw + 1), CHECK_HEIGHT);
        r.align(area, ALIGN_TOP_RIGHT, 0);
        music->setup(r, itemText(resources, TEXT_MUSIC));
        music->setChecked(settings.music == 1);
    }
    const int soundTop = sound->rect.top;
    const int effectsWidth = itemWidth(TEXT_EFFECTS) + 2 * (cw + 1);
    r = ORect(rect.left + 10, soundTop + 18, rect.left + 10 + effectsWidth - 1, soundTop + 35);
    effects->setup(r, itemText(resources, TEXT_EFFECTS));
    effects->setChecked(settings.effects == 1);

    // 6-7: the volume frame below Effects, its radios in one row of three.
    r = ORect(rect.left + 10, 0, rect.right - 10, FRAME_HEIGHT - 1);
    r.align(effects->rect, ALIGN_BOTTOM, -10);
    volumeFrame->setup(r, itemText(resources, TEXT_VOLUME));
    volumeFrame->setState(CONTROL_DISABLED);
    int radioWidths = 0;
    IControlList row(3);
    for (int k = 0; k < 3; ++k) {
        const char* text = itemText(resources, TEXT_LOW + k);
        volume[k]->setup(sizedRect(rw + 5 + textWidth(text), CHECK_HEIGHT), text);
        radioWidths += widthOf(volume[k]->rect);
        row.append(volume[k]);
    }
    const ORect& vf = volumeFrame->rect;
    const int margin = std::max((widthOf(vf) - radioWidths - 20) / 3, 1);
    const ORect grid(vf.left, vf.top + 9 - margin, vf.right, vf.bottom);
    layoutGrid(&row, grid, 1, 3, 2, int16_t(margin));

    // 8: the control method, greyed to Keys in two-player mode.
    ORect below = grid;
    if (controlsFrame) {
        r = ORect(vf.left, vf.bottom + 17, vf.right, vf.bottom + 17 + FRAME_HEIGHT - 1);
        r.align(rect, ALIGN_CENTRE_HORIZONTAL, 0);
        controlsFrame->setup(r, itemText(resources, TEXT_CONTROLS));
        controlsFrame->setState(CONTROL_DISABLED);
        const ORect& cf = controlsFrame->rect;
        ORect half(cf.left, cf.top, cf.left + widthOf(cf) / 2, cf.bottom);
        for (int k = 0; k < 2; ++k) {
            const char* text = itemText(resources, k == 0 ? TEXT_KEYS : TEXT_STYLUS);
            r = sizedRect(rw + 5 + textWidth(text), CHECK_HEIGHT);
            r.align(half, ALIGN_CENTRE, 0);
            input[k]->setup(r, text);
            const int step = widthOf(half);
            half = ORect(half.left + step, half.top, half.right + step, half.bottom);
        }
        if (settings.humanSide == HUMAN_TWO_PLAYER) {
            // Both players steer with the keyboard; this holds even when the
            // dialog is cancelled.
            input[1]->setState(CONTROL_DISABLED);
            settings.inputMethod = INPUT_KEYS;
        }
        below = cf;
    }

    // 9: Autosave centred below the last frame.
    r = sizedRect(cw + 5 + itemWidth(TEXT_AUTOSAVE), CHECK_HEIGHT);
    r.align(below, ALIGN_BOTTOM_CENTRE, -10);
    autosave->setup(r, itemText(resources, TEXT_AUTOSAVE));
    autosave->setChecked(settings.autosave == 1);

    // 10: the buttons at the bottom-right.
    r = sizedRect(btnW, BUTTON_HEIGHT);
    r.align(rect, ALIGN_BOTTOM_RIGHT, 10);
    cancel->setup(r, itemText(resources, TXT_CANCEL));
    r.align(cancel->rect, ALIGN_LEFT, -10);
    ok->setup(r, itemText(resources, TXT_OK));

    // 11: the list (and focus) order, the radio choices, the opening.
    IControl* const order[] = {title,     volumeFrame, controlsFrame, sound,    effects,
                               music,     volume[0],   volume[1],     volume[2], input[0],
                               input[1],  autosave,    ok,            cancel};
    for (IControl* control : order)
        if (control) appendControl(control);
    checkInGroup(VOLUME_GROUP, storedVolume(settings));
    if (input[0]) checkInGroup(INPUT_GROUP, storedInput(settings));
    setState(DIALOG_OPENING);
    focusControl(ok);
    return 1;
}

int GOptionsWnd::onTick() {
    IInterface::onTick();
    if (state == DIALOG_ACTIVE && activated) {
        if (activated == ok)
            apply();
        else if (activated == cancel)
            setState(DIALOG_CLOSING);  // cancelled stays 1: no command
        activated = nullptr;
    }
    return 1;
}

int GOptionsWnd::onKeyDown(uint32_t keysym) {
    if (state != DIALOG_ACTIVE) return 0;
    switch (keyCodeFromKeysym(keysym)) {
    case KEY_ESCAPE: setState(DIALOG_CLOSING); break;
    case KEY_ENTER: activated = ok; break;  // the next tick applies
    default: IInterface::onKeyDown(keysym); break;
    }
    return 1;
}

void GOptionsWnd::apply() {
    GSettings& settings = *resources->settings;
    setState(DIALOG_CLOSING);
    // Without the Keys and Stylus radios the group is empty and the stored
    // method stays as it is.
    if (input[0]) settings.inputMethod = checkedInGroup(INPUT_GROUP) != 0 ? INPUT_STYLUS : INPUT_KEYS;
    settings.volume = uint8_t(checkedInGroup(VOLUME_GROUP));
    settings.sound = sound->isChecked() ? 1 : 0;
    if (music) {
        settings.music = music->isChecked() ? 1 : 0;
        if (window && window->music) {
            window->music->setEnabled(settings.music);
            window->music->play(-1);
            window->music->setVolume(settings.volume);
        }
    }
    settings.autosave = autosave->isChecked() ? 1 : 0;
    settings.effects = effects->isChecked() ? 1 : 0;
    cancelled = 0;
    resultCommand = CMD_APPLY_OPTIONS;
}
