// The "Pick game" dialog: the level, the match length and who plays which
// side.
//
// The choice only takes effect with a new match, so Ok first asks "Start
// new game?" (CMD_ASK_NEW_GAME) and waits. Answered Ok, the choice is
// written into the settings and the dialog closes with CMD_NEW_GAME (which
// leaves a finished match under it, in the level it was played at);
// answered Cancel (or when no question could be asked), the stored level is
// checked again and the dialog goes on. Cancel and Escape close it without
// touching the settings. The World Cup is a one-player contest: while
// "2-player mode" is checked it is greyed, and a checked World Cup moves to
// Master.
#pragma once
#include <cstdint>

#include "interface/dialog.h"
#include "interface/standard_controls.h"

struct IResources;

class GPickGameWnd : public IInterface {
public:
    enum { CAPACITY = 30, LEVEL_GROUP = 1, SIDE_GROUP = 2, POINTS_GROUP = 3, HEIGHT = 248 };

    IWinFrame* title = nullptr;
    IFrame* levelFrame = nullptr;
    IFrame* gameModeFrame = nullptr;
    IRadioButton* levels[5] = {};  // EasyRide .. World Cup
    IRadioButton* points[3] = {};  // 5, 10, 15 points
    IFrame* humanFrame = nullptr;
    IRadioButton* sides[3] = {};  // left, right, two players
    IButton* ok = nullptr;
    IButton* cancel = nullptr;

    // The dialog attached to the manager and laid out; the caller pushes it.
    // None without a manager and its resources.
    static GPickGameWnd* create(IWndManager* manager, int16_t resultCommand);

    // Makes the controls and attaches the dialog with 30 control slots.
    void init(IWndManager* manager, int16_t resultCommand);
    // Lays the dialog out from text widths and shows the stored choice.
    int onOpen() override;
    // Ok asks the question, Cancel closes; the two-player rule; the answer.
    int onTick() override;
    // Escape closes without a change, Return asks; 0 while not active.
    int onKeyDown(uint32_t keysym) override;
    int onPointerDown(int16_t x, int16_t y) override;
    // A release over a control activates it at once, focused or not, when
    // its press came while the dialog was active.
    int onPointerUp(int16_t x, int16_t y) override;
    // Starts the close and writes level, side and match length.
    void apply();
};
