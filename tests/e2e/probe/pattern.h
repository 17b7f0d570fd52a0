// The picture the probe program presents at start, known to the tests.
#pragma once
#include <cstdint>

namespace e2e {

// Every channel varies, so a swapped or shifted channel shows.
inline uint32_t patternColour(int x, int y) {
    const uint32_t red = uint32_t(x * 5 + y) & 0xFF, green = uint32_t(y * 3 + x / 2) & 0xFF;
    const uint32_t blue = uint32_t(x ^ y) & 0xFF;
    return red << 16 | green << 8 | blue;
}

// What the probe fills its surface with when 'p' is pressed; it then
// presents only the rectangle left 10, top 20, right 10, bottom 20.
constexpr uint32_t PROBE_FILL = 0x102030;

// What it fills its surface with when 'l' is pressed; it then presents a
// list of two rectangles far apart, PROBE_LIST_A and PROBE_LIST_B.
constexpr uint32_t PROBE_LIST_FILL = 0xC08040;
constexpr int PROBE_LIST_A[4] = {10, 20, 10, 20};
constexpr int PROBE_LIST_B[4] = {300, 200, 309, 204};

}  // namespace e2e
