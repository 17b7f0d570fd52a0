// The kinds of alert: which buttons an alert shows.
#pragma once
#include <cstdint>

enum : uint8_t {
    ALERT_OK = 0,         // Ok
    ALERT_OK_CANCEL = 1,  // Ok and Cancel (every alert in use)
    ALERT_CANCEL = 2,     // Cancel
};
