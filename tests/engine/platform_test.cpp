#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform.h"
#include "support/faketime.h"
#include "support/fixtures.h"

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

// Two readings are compared across the wrap: the readings after it are
// still the time that passed since the one before it.
TEST(Clock, ReadingsAreComparedAcrossTheWrap) {
    struct Case {
        const char* name;
        uint32_t earlier, later, between;
    } cases[] = {
        {"no wrap", 1000, 6001, 5001},
        {"the same reading", 77, 77, 0},
        {"67 ms before the wrap, 117 ms later", MILLIS_WRAP - 67, 50, 117},
        {"the last reading before the wrap, then the first after it", millisFromClock(4294, 967295),
         millisFromClock(4294, 967296), 0},
        {"5 s across the wrap", millisFromClock(4294, 967000), millisFromClock(4299, 967296), 5000},
        {"almost a whole wrap", 1, 0, MILLIS_WRAP - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(millisBetween(c.earlier, c.later), c.between) << c.name;
}

// A step of the time of day (a correction from the network, a clock set
// by hand) never moves the reading: a program under libfaketime, which
// moves only the time of day, steps it back 10 minutes between two
// readings.
TEST(Clock, AStepOfTheTimeOfDayDoesNotMoveTheReading) {
    if (access(test::FAKETIME_LIBRARY, R_OK) != 0) GTEST_SKIP() << "needs libfaketime (Debian's faketime)";
    const std::string offset = test::temporaryDirectory() + "offset";
    FILE* f = fopen(offset.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("+0\n", f);
    fclose(f);
    // Under the sanitizer libfaketime comes ahead of the sanitizer's own library.
    const char* sanitizer = getenv("ASAN_OPTIONS");
    const std::string command = std::string("LD_PRELOAD='") + test::FAKETIME_LIBRARY + "' FAKETIME_TIMESTAMP_FILE='" +
                                offset + "' FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS='" +
                                (sanitizer ? std::string(sanitizer) + ":" : "") + "verify_asan_link_order=0' '" +
                                SANDY_CLOCK_PROBE + "' '" + offset + "'";
    FILE* probe = popen(command.c_str(), "r");
    ASSERT_NE(probe, nullptr);
    unsigned first = 0, second = 0;
    long long dayBefore = 0, dayAfter = 0;
    const int read = fscanf(probe, "%u %u %lld %lld", &first, &second, &dayBefore, &dayAfter);
    ASSERT_EQ(pclose(probe), 0);
    ASSERT_EQ(read, 4);
    ASSERT_LE(dayAfter - dayBefore, -590) << "the time of day went back 10 minutes";
    EXPECT_LT(millisBetween(first, second), 1000u) << first << " then " << second;
}
