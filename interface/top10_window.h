// The "Top 10" window: the current level's best results in a frame
// captioned with the level's name, with Ok, Publish (send the best result
// to the online contest) and Clear (after "Are you sure?"). It shows what
// the level's file holds, read again whenever the window becomes active.
// Return and Escape act as Ok: the window closes with its result command.
#pragma once
#include <cstdint>

#include "interface/dialog.h"
#include "interface/standard_controls.h"
#include "interface/theme.h"

struct IResources;

class ITop10Wnd : public IInterface {
public:
    enum { CAPACITY = 50, ROWS = 10, NAME_CAPACITY = 100, SCORE_CAPACITY = 20, HEIGHT = 292, BUTTON_HEIGHT = 32 };

    IWinFrame* title = nullptr;
    IFrame* levelFrame = nullptr;
    IButton* ok = nullptr;
    IButton* publish = nullptr;
    IButton* clear = nullptr;
    ILabel* names[ROWS] = {};
    IFormattedLabel* scores[ROWS] = {};
    ITextStyle digitStyle;  // fixed-width figures, one "9" and a pixel apart

    // The window attached to the manager and laid out for the settings'
    // current level; the caller pushes it. None without the manager's resources.
    static ITop10Wnd* create(IWndManager* manager, int16_t resultCommand);
    ~ITop10Wnd() override;

    // Makes the controls and attaches the window with 50 control slots.
    void init(IWndManager* manager, int16_t resultCommand);
    // Sizes and centres the window, lays out the buttons and the frame and fills the rows.
    int onOpen() override;
    // Reads the level's file (ten "Empty" rows when it cannot be read) into
    // the rows; an empty table disables Publish and Clear.
    void fillRows();
    // Fills the rows again on becoming active.
    void setState(uint8_t value) override;
    // Ok closes, Publish closes with CMD_PUBLISH, Clear asks first and
    // empties the table after Ok.
    int onTick() override;
    // Return and Escape act as Ok; 0 while not active.
    int onKeyDown(uint32_t keysym) override;
    // Writes ten "Empty" rows in the current language to the level's file,
    // and drops the level's results still waiting to be written; false when
    // the file could not be written (the save says so on stderr).
    bool clearTable();

private:
    int fileNumber() const;
};
