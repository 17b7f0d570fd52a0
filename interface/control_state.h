// The states of a control. A state is also the column of the theme's text
// colours and the number of its base colour and palette (hidden excepted:
// a hidden control draws no text and no skin).
#pragma once
#include <cstdint>

enum : uint8_t {
    CONTROL_NORMAL = 0,
    CONTROL_DISABLED = 1,
    CONTROL_FOCUSED = 2,
    CONTROL_PRESSED = 3,
    CONTROL_HIDDEN = 4,
};
