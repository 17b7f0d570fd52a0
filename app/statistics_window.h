// The "Statistics" dialog: what the game has gathered for one level, in a
// frame captioned with the level's name. Rows: the shortest and the
// longest time to score, the widest scoreline (the player's score first),
// the quickest 15-point victory ("-" while there is none) and the games
// won out of the games played. It only shows them; Ok, Return and Escape
// close it.
#pragma once
#include <cstdint>

#include "interface/dialog.h"
#include "interface/standard_controls.h"
#include "interface/theme.h"

struct GLevelStats;
struct IResources;

class GStatisticsWnd : public IInterface {
public:
    enum {
        CAPACITY = 50,
        ROW_COUNT = 5,
        SHORT_ROW_COUNT = 3,  // the rows of a dialog that is not full
        CAPTION_CAPACITY = 100,
        VALUE_CAPACITY = 20,
    };

    IWinFrame* title = nullptr;
    IFrame* levelFrame = nullptr;
    IButton* ok = nullptr;
    ILabel* captions[ROW_COUNT] = {};
    IFormattedLabel* values[ROW_COUNT] = {};
    ITextStyle digitStyle;  // fixed-width figures, one "9" and a pixel apart
    const GLevelStats* stats = nullptr;  // the settings' record; none reads as zeros
    int32_t full = 1;                    // 1: five rows; 0: the first three

    // The dialog attached to the manager and laid out for the statistics of
    // the settings' current level; the caller pushes it. None without a
    // manager and its resources.
    static GStatisticsWnd* create(IWndManager* manager, int16_t resultCommand, const GLevelStats* stats,
                                  int32_t full);
    // A duration as minutes:seconds, each at least two digits ("01:15");
    // minutes are not limited to two. A negative duration reads as 0. The
    // buffer needs 16 bytes.
    static void formatMinSec(char* out, int32_t ms);

    // Makes the controls and attaches the dialog with 50 control slots.
    void init(IWndManager* manager, int16_t resultCommand, const GLevelStats* stats, int32_t full);
    // Lays the dialog out and fills in the values, read once.
    int onOpen() override;
    // Ok closes (with the result command).
    int onTick() override;
    // Return and Escape act as Ok; 0 while not active.
    int onKeyDown(uint32_t keysym) override;

    // The number of rows shown.
    int rowCount() const { return full ? ROW_COUNT : SHORT_ROW_COUNT; }
};
