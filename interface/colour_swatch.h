// The colour swatch: a framed patch of one colour that a press selects.
// Several in one radio group let the player pick one of them (the dialog
// unchecks the others).
#pragma once
#include <cstdint>

#include "interface/control.h"

class IRectControl : public IControl {
public:
    uint32_t colour = 0;  // 0xRRGGBB, set by the owner

    static IRectControl* create(const ITheme* theme);
    // Stores the state; a press selects the swatch. Leaves dirty alone.
    void setState(uint8_t value) override;
    // The patch outlined in black, a second black outline when selected and
    // the state's colour around it while focused or pressed.
    void draw(OSurface* surface) override;
};
