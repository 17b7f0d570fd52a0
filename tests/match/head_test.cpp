#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "match/head.h"
#include "match/random.h"
#include "support/sprites.h"

using test::px;

namespace {

// What a head image shows, by its offset from the side's base.
std::string phaseOf(int offset) {
    if (offset == HEAD_STANDING) return "standing";
    if (offset >= 1 && offset <= 8) return "walk";
    if (offset >= 10 && offset <= 14) return "fall";
    if (offset >= 15 && offset <= 20) return "landing";
    if (offset >= 21 && offset <= 29) return "idle";
    if (offset >= 31 && offset <= 39) return "stretch";
    if (offset == HEAD_STRETCHED) return "rise";
    if (offset >= 41 && offset <= 47) return "cheer";
    if (offset >= 49 && offset <= 55) return "sad";
    return "unused " + std::to_string(offset);
}

class HeadTest : public ::testing::Test {
protected:
    OResourceBank bank;
    test::SpriteResources shared;
    GHead head;

    void SetUp() override {
        test::fillSpriteBank(bank);
        head.side = 1;
        head.bank = &bank;
        head.resources = &shared.resources;
        head.frame = FRAME_HEAD_LEFT * 256;
        standAt(159.75);
    }
    void standAt(double x) {
        head.worldX = head.frameStartX = head.animX = px(x);
        head.worldY = head.restHeight;
        head.vx = head.vy = 0;
    }
    int offset() const { return (head.frame >> 8) - head.baseFrame(); }
    // Runs frames and returns the phases shown, each run of one phase once.
    std::vector<std::string> phases(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            test::headFrame(head);
            const std::string p = phaseOf(offset());
            if (seen.empty() || seen.back() != p) seen.push_back(p);
        }
        return seen;
    }
    bool stands() const { return head.worldY <= head.restHeight; }
};

}  // namespace

TEST_F(HeadTest, HopShowsRiseFallLandingThenIdle) {
    head.setState(ACTION_IDLE);
    test::headFrame(head);
    head.vy = 5000;  // a jump without its boost
    // The first rising frame still shows the standing image. After landing
    // the standing image runs out at the idle pace into the next image for
    // one frame before the idle loop takes over.
    const std::vector<std::string> expected = {"standing", "rise",     "fall", "landing",
                                               "standing", "walk", "idle"};
    EXPECT_EQ(phases(90), expected);
    EXPECT_EQ(head.animMode, HEAD_ANIM_IDLE);
    EXPECT_TRUE(stands());
}

TEST_F(HeadTest, LandingRunsOneImageAFrameOnceTheHeadStopsInTheSand) {
    head.vy = 5000;
    for (int i = 0; i < 100 && (head.animMode != HEAD_ANIM_FALL || head.vy < 0); ++i) test::headFrame(head);
    // Sunk into the sand and stopped: the landing images follow one a frame.
    std::vector<int> shown = {offset()};
    while (shown.size() < 20 && head.animMode == HEAD_ANIM_FALL && offset() != HEAD_STANDING) {
        test::headFrame(head);
        shown.push_back(offset());
    }
    ASSERT_GE(shown.size(), 3u);
    for (size_t i = 1; i + 1 < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 1] + 1);
    EXPECT_EQ(shown[shown.size() - 2], 20);
    EXPECT_EQ(shown.back(), HEAD_STANDING);
}

TEST_F(HeadTest, HeldJumpStretchesOnlyHighUpAndJumpsAgainOnLanding) {
    head.setState(ACTION_JUMP);
    int jumps = 0, stretches = 0;
    uint8_t mode = head.animMode;
    std::vector<int> firstStretch;
    for (int i = 0; i < 260; ++i) {
        const bool stood = stands();
        const bool fellHighUp = head.animMode == HEAD_ANIM_FALL;
        test::headFrame(head);
        // Told to jump, a falling head high up stretches in the next frame.
        if (fellHighUp && head.worldY >= 6 * head.restHeight) {
            EXPECT_NE(head.animMode, HEAD_ANIM_FALL) << i;
        }
        if (stood && head.vy > 0) ++jumps;
        if (head.animMode == HEAD_ANIM_STRETCH && mode != HEAD_ANIM_STRETCH) {
            ++stretches;
            EXPECT_GE(head.worldY, 6 * head.restHeight);
            EXPECT_EQ(offset(), HEAD_STRETCH_FIRST);
        }
        if (head.animMode == HEAD_ANIM_STRETCH && firstStretch.size() < 9 && stretches == 1)
            firstStretch.push_back(offset());
        mode = head.animMode;
    }
    EXPECT_GE(jumps, 2);
    EXPECT_GE(stretches, 2);
    EXPECT_EQ(firstStretch, (std::vector<int>{31, 32, 33, 34, 35, 36, 37, 38, 39}));
}

TEST_F(HeadTest, RandomStretchTakesTenChancesIn201AndOneDrawAFrame) {
    int stretched = 0, kept = 0;
    for (uint32_t seed = 0; seed < 600; ++seed) {
        standAt(159.75);
        head.worldY = px(200);
        head.vy = -1000;
        head.setState(ACTION_IDLE);
        head.animFirst = int16_t(head.baseFrame() + HEAD_FALL_FIRST);
        head.animLength = HEAD_FALL_LENGTH;
        head.frame = head.animFirst * 256;
        head.animMode = HEAD_ANIM_FALL;
        shared.resources.randomSeed = seed;
        uint32_t expectedSeed = seed;
        const bool chance = nextRandom(expectedSeed) % 201 <= 9;
        head.updateAnimation();
        EXPECT_EQ(shared.resources.randomSeed, expectedSeed);
        EXPECT_EQ(head.animMode == HEAD_ANIM_STRETCH, chance) << "seed " << seed;
        (chance ? stretched : kept) += 1;
    }
    EXPECT_GT(stretched, 0);
    EXPECT_GT(kept, stretched);

    // Below 6 x the rest height (183 px) no chance starts a stretch.
    for (uint32_t seed = 0; seed < 200; ++seed) {
        head.worldY = 6 * head.restHeight - 1;
        head.vy = -1000;
        head.animMode = HEAD_ANIM_FALL;
        head.frame = (head.baseFrame() + HEAD_FALL_FIRST) * 256;
        shared.resources.randomSeed = seed;
        head.updateAnimation();
        EXPECT_EQ(head.animMode, HEAD_ANIM_FALL);
    }
}

TEST_F(HeadTest, FallPaceHoldAndEnd) {
    struct Case {
        int32_t startFrame;  // offset x 256 + fraction
        int32_t vy;
        double y;  // px
        int32_t expected;
        uint8_t mode;
    };
    const int32_t rest = 30;  // below the rest height: in the sand
    const Case cases[] = {
        {10 * 256, -60, 100, 10 * 256 + 32, HEAD_ANIM_FALL},         // an eighth of an image while falling
        {10 * 256, -2 * 65536, 100, 10 * 256 + 64, HEAD_ANIM_FALL},  // faster falls go faster
        {14 * 256 + 250, -60, 100, 14 * 256, HEAD_ANIM_FALL},        // held before the middle image
        {14 * 256 + 250, 0, rest, 15 * 256 + 250, HEAD_ANIM_FALL},   // landed: one image a frame
        {20 * 256 + 10, 0, rest, 0, HEAD_ANIM_FALL},                 // the end: the standing image
        {21 * 256, -60, 100, 0, HEAD_ANIM_FALL},                     // at or past the end
        {0, -60, 100, 10 * 256, HEAD_ANIM_FALL},                     // standing: back to idle, falls anew
        {0, 0, rest, 85, HEAD_ANIM_IDLE},                            // standing on the sand: idle
    };
    for (const Case& c : cases) {
        const int base = head.baseFrame();
        standAt(159.75);
        head.worldY = px(c.y);
        head.vy = c.vy;
        head.setState(ACTION_IDLE);
        head.animMode = HEAD_ANIM_FALL;
        head.animFirst = int16_t(base + HEAD_FALL_FIRST);
        head.animLength = HEAD_FALL_LENGTH;
        head.frame = base * 256 + c.startFrame;
        head.updateAnimation();
        SCOPED_TRACE(testing::Message() << "from " << c.startFrame << " vy " << c.vy);
        EXPECT_EQ(head.frame - base * 256, c.expected);
        EXPECT_EQ(head.animMode, c.mode);
    }
}

TEST_F(HeadTest, StretchAndRiseSteps) {
    struct Case {
        uint8_t mode;
        int32_t startFrame;  // offset x 256
        int first;
        int32_t expected;
        uint8_t endMode;
        int endFirst;
    };
    // A rising head high up: a finished stretch keeps the stretched image,
    // which is also the rising one.
    const Case cases[] = {
        {HEAD_ANIM_STRETCH, 35 * 256, 31, 36 * 256, HEAD_ANIM_STRETCH, 31},  // one image a frame
        {HEAD_ANIM_STRETCH, 39 * 256, 31, 40 * 256, HEAD_ANIM_RISE, 31},     // ends stretched
        {HEAD_ANIM_STRETCH, 20 * 256, 31, 0, HEAD_ANIM_RISE, 0},             // before its start
        {HEAD_ANIM_RISE, 0, 0, 40 * 256, HEAD_ANIM_RISE, 31},                // standing, then rising
        {HEAD_ANIM_STRETCHED, 40 * 256, 31, 40 * 256, HEAD_ANIM_RISE, 31},
    };
    for (const Case& c : cases) {
        const int base = head.baseFrame();
        head.worldY = px(250);
        head.vy = 500;
        head.animMode = c.mode;
        head.animFirst = int16_t(base + c.first);
        head.animLength = HEAD_STRETCH_LENGTH;
        head.frame = base * 256 + c.startFrame;
        head.updateAnimation();
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " from " << c.startFrame);
        EXPECT_EQ(head.frame - base * 256, c.expected);
        EXPECT_EQ(head.animMode, c.endMode);
        EXPECT_EQ(head.animFirst - base, c.endFirst);
    }
}

TEST_F(HeadTest, CheerToldInTheAirStartsAfterLanding) {
    head.vy = 5000;
    for (int i = 0; i < 5; ++i) test::headFrame(head);
    ASSERT_EQ(head.animMode, HEAD_ANIM_RISE);
    head.vx = 1234;
    head.setState(ACTION_CHEER);
    EXPECT_EQ(head.action, ACTION_CHEER);
    EXPECT_EQ(head.vx, 1234);  // only a landed head stops
    EXPECT_EQ(phaseOf(offset()), "rise");
    head.vx = 0;

    const std::vector<std::string> expected = {"rise", "fall", "landing", "standing", "cheer"};
    EXPECT_EQ(phases(60), expected);
    EXPECT_EQ(head.animMode, HEAD_ANIM_CHEER);

    // A quarter image a frame, wrapping from the last image to the first.
    std::vector<int> loop, frames;
    for (int i = 0; i < 40; ++i) {
        test::headFrame(head);
        if (loop.empty() || loop.back() != offset()) {
            loop.push_back(offset());
            frames.push_back(0);
        }
        ++frames.back();
    }
    for (size_t i = 1; i + 1 < frames.size(); ++i) EXPECT_EQ(frames[i], 4) << "image " << loop[i];
    EXPECT_GE(loop.size(), 9u);  // 40 frames cover more than the 7 images
    for (size_t i = 1; i < loop.size(); ++i)
        EXPECT_TRUE(loop[i] == loop[i - 1] + 1 || (loop[i - 1] == 47 && loop[i] == 41));
}

TEST_F(HeadTest, ResetHoldsTheStandingImageIdlePlaysTheLoop) {
    head.vx = 700;
    head.setState(ACTION_RESET);
    EXPECT_EQ(head.action, ACTION_IDLE);
    EXPECT_EQ(head.vx, 0);
    for (int i = 0; i < 40; ++i) {
        test::headFrame(head);
        ASSERT_EQ(offset(), HEAD_STANDING) << "frame " << i;
    }

    head.setState(ACTION_IDLE);
    std::vector<int> loop = {offset()};
    for (int i = 0; i < 30; ++i) {
        test::headFrame(head);
        if (loop.back() != offset()) loop.push_back(offset());
    }
    EXPECT_EQ(loop, (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28, 29, 21}));

    // Moving ends the held standing image: the walk cycle starts.
    head.setState(ACTION_RESET);
    head.vx = 10000;
    test::headFrame(head);
    EXPECT_EQ(head.animMode, HEAD_ANIM_WALK);
    EXPECT_EQ(phaseOf(offset()), "walk");
}

TEST_F(HeadTest, ActionsOnTheGroundAndInTheAir) {
    struct Case {
        uint8_t action;
        bool inAir;
        uint8_t action2, mode;
        int first, length, shown;  // offsets from the base; shown -1: unchanged
        int32_t vx;
    };
    const Case cases[] = {
        {ACTION_IDLE, false, ACTION_IDLE, HEAD_ANIM_IDLE, 21, 9, 21, 700},
        {ACTION_IDLE, true, ACTION_IDLE, HEAD_ANIM_IDLE, 21, 9, 21, 700},
        {ACTION_RESET, false, ACTION_IDLE, HEAD_ANIM_IDLE, 0, 0, 0, 0},
        {ACTION_RESET, true, ACTION_IDLE, HEAD_ANIM_IDLE, 0, 0, 0, 0},
        {ACTION_CHEER, false, ACTION_CHEER, HEAD_ANIM_CHEER, 41, 7, 41, 0},
        {ACTION_SAD, false, ACTION_SAD, HEAD_ANIM_SAD, 49, 7, 49, 0},
        {ACTION_CHEER, true, ACTION_CHEER, HEAD_ANIM_IDLE, 10, 11, -1, 700},
        {ACTION_SAD, true, ACTION_SAD, HEAD_ANIM_IDLE, 10, 11, -1, 700},
        {ACTION_JUMP, false, ACTION_JUMP, HEAD_ANIM_IDLE, 10, 11, -1, 700},
        {ACTION_WALK, false, ACTION_WALK, HEAD_ANIM_IDLE, 10, 11, -1, 700},
    };
    for (const Case& c : cases) {
        for (uint8_t side : {uint8_t(1), uint8_t(0)}) {
            head.side = side;
            const int base = head.baseFrame();
            head.action = ACTION_WALK == c.action ? ACTION_IDLE : ACTION_WALK;
            head.animMode = HEAD_ANIM_FALL;
            head.animFirst = int16_t(base + HEAD_FALL_FIRST);
            head.animLength = HEAD_FALL_LENGTH;
            head.frame = (base + 12) * 256 + 40;
            head.worldY = c.inAir ? px(100) : head.restHeight;
            head.vx = 700;
            head.setState(c.action);
            SCOPED_TRACE(testing::Message() << "action " << int(c.action) << " in air " << c.inAir
                                            << " side " << int(side));
            EXPECT_EQ(head.action, c.action2);
            EXPECT_EQ(head.animMode, c.mode);
            EXPECT_EQ(head.animFirst, base + c.first);
            EXPECT_EQ(head.animLength, c.length);
            EXPECT_EQ(head.frame, c.shown < 0 ? (base + 12) * 256 + 40 : (base + c.shown) * 256);
            EXPECT_EQ(head.vx, c.vx);
        }
    }
}

TEST_F(HeadTest, StandingWithAnActionShowsItsImage) {
    // Walked by the match and standing still: the standing image.
    head.setState(ACTION_IDLE);
    head.setState(ACTION_WALK);
    test::headFrame(head);
    EXPECT_EQ(offset(), HEAD_STANDING);
    EXPECT_EQ(head.animLength, 0);

    // Sad on the sand: its loop, the image's bottom row on screen row 445.
    head.setState(ACTION_SAD);
    for (int i = 0; i < 10; ++i) {
        test::headFrame(head);
        EXPECT_EQ(phaseOf(offset()), "sad");
        EXPECT_EQ((head.y >> 8) + test::headImageHeight(offset()) - 1, 445);
    }
    // A walk order does not break a cheer or a sulk.
    head.action = ACTION_WALK;
    test::headFrame(head);
    EXPECT_EQ(head.animMode, HEAD_ANIM_SAD);
}

TEST_F(HeadTest, WalkCycleFollowsTheDistanceWalked) {
    struct Case {
        uint8_t side;
        int32_t startFrame;  // offset x 256 + fraction
        double walked;       // px this frame
        int32_t expected;
    };
    // 7 px make a step of 5 x (7 x 65536 / 10208) = 220; -0.5 px count as one
    // whole pixel (the shift floors) and make 30; 0.5 px make none.
    const Case cases[] = {
        {1, 1 * 256, 7, 1 * 256 + 220},          // left head toward the net: forward
        {1, 8 * 256 + 100, 7, 1 * 256},          // past the cycle: restarts at its first image
        {1, 21 * 256, 7, 1 * 256},               // from the idle loop
        {1, 5 * 256, -7, 5 * 256 - 220},         // away from the net: backward
        {1, 1 * 256 + 100, -7, 8 * 256},         // before the cycle: restarts at its last image
        {1, 21 * 256, -7, 8 * 256},
        {0, 3 * 256, -7, 3 * 256 + 220},         // right head toward the net
        {0, 3 * 256, 7, 3 * 256 - 220},          // and away from it
        {0, 8 * 256 + 255, -7, 1 * 256},
        {1, 4 * 256, 0.5, 4 * 256},              // less than a pixel to the right: no step
        {1, 4 * 256, -0.5, 4 * 256 - 30},
        {1, 1 * 256, 0.5, 1 * 256},              // not strictly inside: restarts where it is
    };
    for (const Case& c : cases) {
        head.side = c.side;
        const int base = head.baseFrame();
        standAt(300);
        head.frameStartX = head.animX = px(300 - c.walked);
        head.frame = base * 256 + c.startFrame;
        head.updateAnimation();
        SCOPED_TRACE(testing::Message() << "side " << int(c.side) << " from " << c.startFrame << " walked "
                                        << c.walked);
        EXPECT_EQ(head.frame - base * 256, c.expected);
        EXPECT_EQ(head.animMode, HEAD_ANIM_WALK);
        EXPECT_EQ(head.animFirst, base + HEAD_WALK_FIRST);
        EXPECT_EQ(head.animLength, HEAD_WALK_LENGTH);
        EXPECT_EQ(head.animX, head.worldX);
    }
}

TEST_F(HeadTest, WalkToSnapsWithinAbout4Point88Pixels) {
    struct Case {
        int32_t fromTarget;  // target - worldX, 16.16
        bool arrived;
        int32_t vx;
    };
    const Case cases[] = {
        {320000, true, 0},  {320031, true, 0},     {320032, false, 10000}, {-320000, true, 0},
        {-320001, false, -10000}, {0, true, 0},    {40000000, false, 10000},
        {INT32_MAX, false, 10000},  // wide enough not to overflow
    };
    for (const Case& c : cases) {
        head.worldX = c.fromTarget == INT32_MAX ? INT32_MIN : px(200);
        const int32_t target = c.fromTarget == INT32_MAX ? INT32_MAX : head.worldX + c.fromTarget;
        const int32_t before = head.worldX;
        head.vx = 123;
        SCOPED_TRACE(c.fromTarget);
        EXPECT_EQ(head.walkTo(target), c.arrived);
        EXPECT_EQ(head.vx, c.vx);
        EXPECT_EQ(head.worldX, c.arrived ? target : before);
    }
}

TEST_F(HeadTest, HotSpotsPlaceTheImageOnTheCentre) {
    struct Case {
        uint8_t side, mode;
        int shown, first;  // offsets
        int left, top;     // from the centre at (159, 345)
    };
    const int w21 = test::headImageWidth(21), h21 = test::headImageHeight(21);
    const int w0 = test::headImageWidth(0), h0 = test::headImageHeight(0);
    const Case cases[] = {
        {1, HEAD_ANIM_IDLE, 21, 21, -(w21 / 2), -(h21 / 2)},
        {1, HEAD_ANIM_WALK, 21, 1, -(w21 / 2), -(h21 / 2)},
        {1, HEAD_ANIM_FALL, 10, 10, -30, -30},      // step 0
        {1, HEAD_ANIM_FALL, 13, 10, -29, -33},      // step 3
        {1, HEAD_ANIM_FALL, 20, 10, -30, -31},      // step 10
        {0, HEAD_ANIM_FALL, 13, 10, -57, -31},
        {0, HEAD_ANIM_FALL, 15, 10, -56, -32},
        {1, HEAD_ANIM_FALL, 0, 10, -(w0 / 2), -(h0 / 2)},  // the standing image is centred
        {1, HEAD_ANIM_STRETCH, 31, 31, -48, -36},
        {1, HEAD_ANIM_STRETCH, 40, 31, -53, -39},   // step 9
        {0, HEAD_ANIM_STRETCH, 37, 31, -48, -56},
        {1, HEAD_ANIM_RISE, 40, 31, -53, -39},
        {0, HEAD_ANIM_RISE, 40, 31, -43, -39},
        {1, HEAD_ANIM_RISE, 0, 0, -(w0 / 2), -(h0 / 2)},
        {1, HEAD_ANIM_STRETCHED, 40, 31, -(test::headImageWidth(40) / 2), -(test::headImageHeight(40) / 2)},
        // Steps outside a table take its nearest entry.
        {1, HEAD_ANIM_FALL, 50, 10, -30, -31},
        {1, HEAD_ANIM_FALL, 12, 30, -30, -30},
        {0, HEAD_ANIM_STRETCH, 56, 31, -43, -39},
    };
    for (const Case& c : cases) {
        head.side = c.side;
        const int base = head.baseFrame();
        head.worldX = px(159.75);
        head.worldY = px(100);
        head.animMode = c.mode;
        head.frame = (base + c.shown) * 256 + 200;
        head.animFirst = int16_t(base + c.first);
        head.placeSprite();
        SCOPED_TRACE(testing::Message() << "side " << int(c.side) << " mode " << int(c.mode) << " image "
                                        << c.shown);
        EXPECT_EQ(head.x, (159 + c.left) * 256);
        EXPECT_EQ(head.y, (345 + c.top) * 256);
    }

    // Sulking, the image stands on the sand whatever its height and the head's.
    head.side = 1;
    head.animMode = HEAD_ANIM_SAD;
    head.frame = (FRAME_HEAD_LEFT + 52) * 256;
    head.placeSprite();
    EXPECT_EQ(head.x, (159 - test::headImageWidth(52) / 2) * 256);
    EXPECT_EQ(head.y, (446 - test::headImageHeight(52)) * 256);
}

TEST_F(HeadTest, ShadowFollowsAQuarterOfTheHeight) {
    struct Case {
        double x, y;
        int16_t sx, sy;
    };
    const Case cases[] = {
        {159.75, 30.5, 159 + 45, 415},           // standing
        {159.75, 70.5, 159 + 45 + 30, 405},      // 40 px up: a quarter is 10
        {479.25, 72.5, 479 + 45 + 30, 405},      // 42 px: whole pixels only
        {300.0, 22.5, 300 + 45 - 6, 417},        // sunk 8 px into the sand
    };
    for (const Case& c : cases) {
        head.worldX = px(c.x);
        head.worldY = px(c.y);
        EXPECT_EQ(head.shadowX(), c.sx) << c.x << ", " << c.y;
        EXPECT_EQ(head.shadowY(), c.sy) << c.x << ", " << c.y;
    }
}

TEST_F(HeadTest, AnyFieldValueNeitherOverflowsNorReadsPastATable) {
    // Frames, animations and positions far outside anything the match sets.
    // Whatever they hold, the frame only steps by a pace or starts an
    // animation (it never wraps), a placed image keeps its hot spot from the
    // tables, and the shadow and walkTo give what their sums give when
    // formed without overflow.
    const int32_t values[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
    const int16_t shorts[] = {INT16_MIN, -1, 0, 300, INT16_MAX};
    const uint8_t modes[] = {HEAD_ANIM_IDLE,    HEAD_ANIM_WALK,      HEAD_ANIM_FALL,  3, HEAD_ANIM_RISE,
                             HEAD_ANIM_STRETCH, HEAD_ANIM_STRETCHED, HEAD_ANIM_CHEER, HEAD_ANIM_SAD, 200};
    const uint8_t actions[] = {ACTION_IDLE, ACTION_JUMP, ACTION_CHEER, ACTION_WALK, 77};
    // The largest step of a pace: a fall at the fastest speed, 32 for each
    // pixel of vy.
    const int64_t largestStep = int64_t(32768) * 32;
    // Any image an animation can start on: an int16 first image plus its length.
    const int64_t largestStart = int64_t(2 * INT16_MAX + HEAD_IMAGE_COUNT) * 256;
    int checked = 0;
    for (int32_t v : values) {
        for (int16_t s : shorts) {
            for (uint8_t mode : modes) {
                for (uint8_t action : actions) {
                    for (int variant = 0; variant < 4; ++variant) {
                        const bool flip = variant & 1, still = variant & 2;
                        SCOPED_TRACE(testing::Message() << "value " << v << " short " << s << " mode " << int(mode)
                                                        << " action " << int(action) << (flip ? " flipped" : "")
                                                        << (still ? " still" : ""));
                        head.frame = v;
                        head.worldX = v;
                        head.worldY = flip ? v : ~v;
                        head.frameStartX = still ? v : ~v;
                        head.animX = v ^ 0x5555;
                        head.vy = v;
                        head.restHeight = flip ? ~v : v;
                        head.animFirst = s;
                        head.animLength = s;
                        head.animMode = mode;
                        head.action = action;
                        const int64_t before = head.frame;
                        head.onTick();

                        const int64_t frame = head.frame;
                        const int64_t moved = frame - before;
                        ASSERT_TRUE((moved >= -largestStep && moved <= largestStep) ||
                                    (frame >= -largestStart && frame <= largestStart))
                            << "frame " << before << " became " << frame;

                        const int image = int(frame >> 8);
                        if (image != head.baseFrame() + HEAD_STANDING &&
                            (head.animMode == HEAD_ANIM_FALL || head.animMode == HEAD_ANIM_STRETCH ||
                             head.animMode == HEAD_ANIM_RISE)) {
                            // Every hot spot of the tables lies 29-59 px right of
                            // the image's left edge and 30-56 px below its top.
                            const int left = (head.worldX >> 16) - (head.x >> 8);
                            const int top = 445 - (head.worldY >> 16) - (head.y >> 8);
                            ASSERT_GE(left, 29);
                            ASSERT_LE(left, 59);
                            ASSERT_GE(top, 30);
                            ASSERT_LE(top, 56);
                        }

                        const int64_t h = (int64_t(head.worldY) - head.restHeight) >> 18;
                        ASSERT_EQ(head.shadowX(), int16_t((head.worldX >> 16) + 45 + 3 * h));
                        ASSERT_EQ(head.shadowY(), int16_t(445 - (head.restHeight >> 16) - h));

                        const int32_t from = head.worldX, target = ~v;
                        const int64_t d = (int64_t(target) - from) >> 5;
                        const bool arrived = head.walkTo(target);
                        ASSERT_EQ(arrived, d >= -10000 && d <= 10000);
                        ASSERT_EQ(head.vx, arrived ? 0 : d > 0 ? 10000 : -10000);
                        ASSERT_EQ(head.worldX, arrived ? target : from);
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_EQ(checked, 7 * 5 * 10 * 5 * 4);
}

TEST(HeadWithoutRecords, TicksAndMeasuresMissingImagesAsEmpty) {
    GHead head;  // no shared record, no bank yet
    EXPECT_EQ(head.visible, 1);
    EXPECT_EQ(head.restHeight, 30 * 65536 + 32768);
    head.worldX = px(100);
    head.worldY = px(200);
    head.vy = -1000;
    head.onTick();
    EXPECT_EQ(head.animMode, HEAD_ANIM_FALL);
    EXPECT_EQ(head.x, (100 - 56) * 256);  // the right head's fall table, whatever the image measures

    // A bank that lacks the image: the centring rule with a 0 x 0 image.
    OResourceBank small;
    test::fillSpriteBank(small, 250);
    head.bank = &small;
    head.animMode = HEAD_ANIM_IDLE;
    head.frame = (FRAME_HEAD_RIGHT + 21) * 256;
    head.placeSprite();
    EXPECT_EQ(head.x, 100 * 256);
    EXPECT_EQ(head.y, (445 - 200) * 256);
}
