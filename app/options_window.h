// The "Options" dialog: sound, music, effects and autosave switches, the
// volume (Low, Medium, High) and the control method (Keys or Stylus).
//
// Ok writes the choices into the settings and closes with
// CMD_APPLY_OPTIONS, which makes the game take them over; Cancel and Escape
// close without touching the settings. The one exception is two-player
// mode: both players need the keyboard, so opening the dialog then sets the
// input method to Keys at once and greys Stylus.
//
// Music exists only with a music player, Keys, Stylus and their frame only
// with a pointing device; the dialog is laid out for either answer.
#pragma once
#include <cstdint>

#include "engine/platform.h"
#include "interface/dialog.h"
#include "interface/standard_controls.h"

struct IResources;

class GOptionsWnd : public IInterface {
public:
    enum { CAPACITY = 40, VOLUME_GROUP = 2, INPUT_GROUP = 1, RADIO_CAPACITY = 20 };

    IWinFrame* title = nullptr;
    ICheckBox* autosave = nullptr;
    ICheckBox* sound = nullptr;
    ICheckBox* music = nullptr;  // only with a music player
    ICheckBox* effects = nullptr;
    IRadioButton* volume[3] = {};
    IRadioButton* input[2] = {};  // Keys, Stylus; only with a pointing device
    IFrame* volumeFrame = nullptr;
    IFrame* controlsFrame = nullptr;  // only with a pointing device
    IButton* ok = nullptr;
    IButton* cancel = nullptr;

    // The dialog attached to the manager and laid out; the caller pushes it.
    // None without a manager and its resources. The two answers default to
    // the platform's own queries.
    static GOptionsWnd* create(IWndManager* manager, int16_t resultCommand, int pointingDevice = hasPointingDevice(),
                               int musicPlayer = hasMusicPlayer());

    // Makes the controls and attaches the dialog with 40 control slots.
    void init(IWndManager* manager, int16_t resultCommand, int pointingDevice, int musicPlayer);
    // Lays the dialog out from text widths and shows the stored settings.
    int onOpen() override;
    // Ok applies, Cancel closes without a change.
    int onTick() override;
    // Escape closes without a change, Return applies; 0 while not active.
    int onKeyDown(uint32_t keysym) override;
    // Writes the choices into the settings and starts the close with
    // CMD_APPLY_OPTIONS.
    void apply();
};
