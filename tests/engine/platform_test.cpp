#include <gtest/gtest.h>

#include <ctime>

#include "engine/platform.h"

TEST(Keys, KeysymsMapToEngineCodes) {
    struct Case {
        uint32_t keysym, code;
    } cases[] = {
        {0x77, KEY_W},        {0x57, KEY_W},       {0x61, KEY_A},        {0x44, KEY_D},
        {0x73, KEY_S},        {0x78, KEY_X},       {0xFF51, KEY_LEFT},   {0xFF53, KEY_RIGHT},
        {0xFF52, KEY_UP},     {0xFF54, KEY_DOWN},  {0x20, KEY_SPACE},    {0xFF0D, KEY_ENTER},
        {0xFF1B, KEY_ESCAPE}, {0xFF08, KEY_BACKSPACE}, {0xFFFF, KEY_DELETE}, {0x13, KEY_PAUSE},
        {0xFF96, KEY_NONE},   {0x62, KEY_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(keyCodeFromKeysym(c.keysym), c.code) << std::hex << c.keysym;
    EXPECT_EQ(keysymFromKeyCode(KEY_SPACE), 0x20u);
    EXPECT_EQ(keysymFromKeyCode(KEY_BACKSPACE), 0xFF08u);
    EXPECT_EQ(keysymFromKeyCode(KEY_DELETE), 0xFFFFu);
    EXPECT_EQ(keysymFromKeyCode(KEY_W), 0x57u);
    EXPECT_EQ(keysymFromKeyCode(KEY_NONE), 0u);
    EXPECT_EQ(keysymFromKeyCode(20), 0u);
}

TEST(Clock, WrapsWithinItsRange) {
    EXPECT_LE(currentMillis(), 4294967u);
    struct Case {
        uint64_t seconds;
        uint32_t micros, millis;
    } cases[] = {
        {0, 0, 0},
        {1, 500000, 1500},
        {4294, 967295, 4294967},        // the last reading before the fall back
        {4294, 967296, 0},              // 2^32 microseconds: back to 0
        {(1u << 24) + 3, 999, 3000},    // seconds count modulo 2^24
    };
    for (const Case& c : cases) EXPECT_EQ(millisFromClock(c.seconds, c.micros), c.millis) << c.seconds;
    // Across the fall back the unsigned difference is huge, not small.
    EXPECT_GT(millisFromClock(4294, 967296) - millisFromClock(4294, 967295), 4000000000u);
}

// The reading comes from the monotonic clock, which never steps, and not
// from the time of day: it lies between two readings of that clock.
TEST(Clock, ReadsTheMonotonicClock) {
    auto monotonic = [] {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return millisFromClock(uint64_t(now.tv_sec), uint32_t(now.tv_nsec / 1000));
    };
    const uint32_t before = monotonic(), reading = currentMillis(), after = monotonic();
    if (after < before) GTEST_SKIP() << "the reading started again at 0 in between";
    EXPECT_GE(reading, before);
    EXPECT_LE(reading, after);
}
