// The game's main menu: the hub from which every other dialog is reached.
// Its entries are fixed when it opens: "Continue" only over the demo of a
// run that started a match, "Top 10" only outside two-player mode, and
// "New game" asks first while the running total has points at stake.
#pragma once
#include <cstdint>

#include "interface/menu.h"

class GMenuWnd : public IMenu {
public:
    enum { CAPACITY = 20 };

    // The menu attached to the manager (its entries built); the caller pushes it.
    static GMenuWnd* create(IWndManager* manager);

    // Builds the entries from the settings and the game's mode; returns 1.
    int onOpen() override;
    // Closes the menu once an entry with a command has been chosen.
    int onTick() override;
    // Escape closes without a command, Return chooses; 0 while not active.
    int onKeyDown(uint32_t keysym) override;
};
