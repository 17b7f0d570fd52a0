// The rules of a rally as scripted situations: who touched, where the ball
// was, and what the rules made of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/match_play.h"

namespace {

using test::MatchHost;

enum Side { NONE, LEFT, RIGHT };

// What happens to the ball, and over which x it happens.
enum Event { HEAD_LEFT, HEAD_RIGHT, WALL, GROUND, NET_GAP };
struct Step {
    Event event;
    double ballX;
};

struct RuleCase {
    const char* name;  // names the test
    uint8_t state;  // MATCH_RALLY, MATCH_SERVE or MATCH_POINT, countdown 0 unless POINT
    Side receiver;  // the server is the other side
    int touches;
    Side underNet;
    std::vector<Step> steps;
    // After the steps:
    uint8_t stateAfter;
    Side receiverAfter;
    int touchesAfter;
    int leftScore, rightScore;
    const char* leftMarks;  // nullptr: not checked
    const char* rightMarks;
    std::vector<int> sounds;
    Side underNetAfter;
};

GHead* headOf(GGame& g, Side side) { return side == LEFT ? g.leftHead : side == RIGHT ? g.rightHead : nullptr; }

Side sideOf(GGame& g, const GHead* head) { return head == g.leftHead ? LEFT : head == g.rightHead ? RIGHT : NONE; }

void happen(GGame& g, const Step& step) {
    test::putBall(g, step.ballX, 150);
    switch (step.event) {
    case HEAD_LEFT:
    case HEAD_RIGHT:
        g.ball->contactHead = step.event == HEAD_LEFT ? g.leftHead : g.rightHead;
        g.registerHeadTouch();
        break;
    case WALL: EXPECT_EQ(g.handleSegmentContact(SEGMENT_WALL), 1); break;
    case GROUND: EXPECT_EQ(g.handleSegmentContact(SEGMENT_GROUND), 1); break;
    case NET_GAP: EXPECT_EQ(g.handleSegmentContact(SEGMENT_NET_GAP), 0) << "the gap stops nothing"; break;
    }
}

const int TOUCH = SOUND_TOUCH, BOUNCE = SOUND_BOUNCE, POINT = SOUND_POINT;

const RuleCase kRules[] = {
    // The serve is the receiving side's first touch, without marks or sound.
    {"serve is the first touch", MATCH_SERVE, RIGHT, 0, NONE, {{HEAD_LEFT, 160}}, MATCH_RALLY, RIGHT, 1, 0, 0, "", "",
     {}, NONE},
    // The receiver's own first touch shows two marks.
    {"receiver's second touch", MATCH_RALLY, RIGHT, 1, NONE, {{HEAD_RIGHT, 480}}, MATCH_RALLY, RIGHT, 2, 0, 0, "",
     "--", {TOUCH}, NONE},
    // Its second shows three.
    {"receiver's third touch", MATCH_RALLY, RIGHT, 2, NONE, {{HEAD_RIGHT, 480}}, MATCH_RALLY, RIGHT, 3, 0, 0, "",
     "---", {TOUCH}, NONE},
    // A fourth touch loses the rally.
    {"fourth touch loses", MATCH_RALLY, RIGHT, 3, NONE, {{HEAD_RIGHT, 480}}, MATCH_POINT, RIGHT, 4, 1, 0, nullptr,
     nullptr, {POINT}, NONE},
    // The other side's first touch starts its run.
    {"other side's first touch", MATCH_RALLY, RIGHT, 2, NONE, {{HEAD_LEFT, 160}}, MATCH_RALLY, LEFT, 1, 0, 0, "-", "",
     {TOUCH}, NONE},
    // The server touching its returned serve may touch twice more.
    {"server's three touches", MATCH_SERVE, RIGHT, 0, NONE,
     {{HEAD_LEFT, 160}, {HEAD_LEFT, 160}, {HEAD_LEFT, 160}, {HEAD_LEFT, 160}}, MATCH_RALLY, LEFT, 3, 0, 0, "---",
     "", {TOUCH, TOUCH, TOUCH}, NONE},
    // And loses the rally on the touch after.
    {"server's fourth touch loses", MATCH_SERVE, RIGHT, 0, NONE,
     {{HEAD_LEFT, 160}, {HEAD_LEFT, 160}, {HEAD_LEFT, 160}, {HEAD_LEFT, 160}, {HEAD_LEFT, 160}}, MATCH_POINT, LEFT,
     4, 0, 1, nullptr, nullptr, {TOUCH, TOUCH, TOUCH, POINT}, NONE},
    // A wall over the server's half ends the run of touches.
    {"wall over the server's half", MATCH_RALLY, RIGHT, 2, NONE, {{WALL, 20}}, MATCH_RALLY, RIGHT, 0, 0, 0, "", "",
     {BOUNCE}, NONE},
    // A wall over the receiver's half keeps the count.
    {"wall over the receiver's half", MATCH_RALLY, RIGHT, 2, NONE, {{WALL, 620}}, MATCH_RALLY, RIGHT, 2, 0, 0, "",
     "--", {BOUNCE}, NONE},
    // The ceiling over the left half, the left side receiving.
    {"ceiling over the left half", MATCH_RALLY, LEFT, 3, NONE, {{WALL, 100}}, MATCH_RALLY, LEFT, 3, 0, 0, "---", "",
     {BOUNCE}, NONE},
    // The ball lands on the receiver's half: the server scores.
    {"lands on the receiver's half", MATCH_RALLY, RIGHT, 1, NONE, {{GROUND, 500}}, MATCH_POINT, RIGHT, 1, 1, 0,
     nullptr, nullptr, {POINT}, NONE},
    // The ball lands on the server's half: the receiver scores and serves.
    {"lands on the server's half", MATCH_RALLY, RIGHT, 1, NONE, {{GROUND, 100}}, MATCH_POINT, LEFT, 1, 0, 1, nullptr,
     nullptr, {POINT}, NONE},
    // A ball sent under the net from the left loses for the left wherever it lands.
    {"under the net from the left", MATCH_RALLY, LEFT, 1, NONE, {{NET_GAP, 300}, {GROUND, 400}}, MATCH_POINT, LEFT, 1,
     0, 1, nullptr, nullptr, {POINT}, LEFT},
    // It loses when the right head plays it.
    {"under the net, right head", MATCH_RALLY, LEFT, 1, NONE, {{NET_GAP, 300}, {HEAD_RIGHT, 340}}, MATCH_POINT, LEFT,
     1, 0, 1, nullptr, nullptr, {POINT}, LEFT},
    // It loses when it meets the right wall.
    {"under the net, right wall", MATCH_RALLY, LEFT, 1, NONE, {{NET_GAP, 300}, {WALL, 620}}, MATCH_POINT, LEFT, 1, 0,
     1, nullptr, nullptr, {POINT}, LEFT},
    // The left wall does not end it.
    {"under the net, left wall", MATCH_RALLY, LEFT, 1, NONE, {{NET_GAP, 300}, {WALL, 20}}, MATCH_RALLY, LEFT, 1, 0, 0,
     "-", "", {BOUNCE}, LEFT},
    // The left head playing it first takes the fault away.
    {"under the net, left head", MATCH_RALLY, LEFT, 1, NONE, {{NET_GAP, 300}, {HEAD_LEFT, 330}}, MATCH_RALLY, LEFT, 2,
     0, 0, "--", "", {TOUCH}, NONE},
    // After which it lands on the right half as any ball.
    {"under the net, left head, lands", MATCH_RALLY, LEFT, 1, NONE, {{NET_GAP, 300}, {HEAD_LEFT, 330}, {GROUND, 400}},
     MATCH_POINT, RIGHT, 2, 1, 0, nullptr, nullptr, {TOUCH, POINT}, NONE},
    // A ball sent under the net from the right loses for the right.
    {"under the net from the right", MATCH_RALLY, RIGHT, 1, NONE, {{NET_GAP, 340}, {GROUND, 200}}, MATCH_POINT, RIGHT,
     1, 1, 0, nullptr, nullptr, {POINT}, RIGHT},
    // The left head playing a ball the right sent under the net wins the rally.
    {"under the net from the right, left head", MATCH_RALLY, RIGHT, 1, NONE, {{NET_GAP, 340}, {HEAD_LEFT, 300}},
     MATCH_POINT, RIGHT, 1, 1, 0, nullptr, nullptr, {POINT}, RIGHT},
    // Outside the rally a touch only raises the count.
    {"touch outside the rally", MATCH_POINT, RIGHT, 1, NONE, {{HEAD_RIGHT, 480}, {HEAD_LEFT, 160}}, MATCH_POINT,
     RIGHT, 3, 0, 0, nullptr, nullptr, {}, NONE},
    // Outside the rally the sand and the walls score nothing.
    {"sand and walls outside the rally", MATCH_POINT, RIGHT, 1, NONE, {{GROUND, 480}, {WALL, 20}}, MATCH_POINT, RIGHT,
     1, 0, 0, nullptr, nullptr, {}, NONE},
    // The gap records its sender in any state.
    {"gap outside the rally", MATCH_POINT, RIGHT, 1, NONE, {{NET_GAP, 300}}, MATCH_POINT, RIGHT, 1, 0, 0, nullptr,
     nullptr, {}, LEFT},
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class RulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RulesTest, Situation) {
    const RuleCase& c = GetParam();
    MatchHost host;
    GGame& g = host.build();
    g.newGame();
    test::startRally(g);
    g.receiverHead = headOf(g, c.receiver);
    g.serverHead = headOf(g, c.receiver == LEFT ? RIGHT : LEFT);
    if (c.state == MATCH_SERVE) g.setState(MATCH_SERVE);
    if (c.state == MATCH_POINT) g.state = MATCH_POINT;  // without the point's entry actions
    g.countdown = c.state == MATCH_POINT ? 250 : 0;
    g.touchCount = int16_t(c.touches);
    g.underNetHead = headOf(g, c.underNet);
    host.sound->plays.clear();

    for (const Step& step : c.steps) happen(g, step);

    EXPECT_EQ(g.state, c.stateAfter);
    EXPECT_EQ(sideOf(g, g.receiverHead), c.receiverAfter);
    EXPECT_EQ(sideOf(g, g.serverHead), c.receiverAfter == LEFT ? RIGHT : LEFT);
    EXPECT_EQ(g.touchCount, c.touchesAfter);
    EXPECT_EQ(g.leftHead->score, c.leftScore);
    EXPECT_EQ(g.rightHead->score, c.rightScore);
    if (c.leftMarks) {
        EXPECT_EQ(test::shownText(g.touchMarksLeft), c.leftMarks);
    }
    if (c.rightMarks) {
        EXPECT_EQ(test::shownText(g.touchMarksRight), c.rightMarks);
    }
    EXPECT_EQ(host.sound->plays, c.sounds);
    EXPECT_EQ(sideOf(g, g.underNetHead), c.underNetAfter);
}

INSTANTIATE_TEST_SUITE_P(Rally, RulesTest, ::testing::ValuesIn(kRules), test::CaseName());

TEST(BallSideTest, TheNetLineBelongsToNeitherSide) {
    MatchHost host;
    GGame& g = host.build();
    struct Case {
        double x;
        bool left, right;
    };
    const Case cases[] = {{319.4, true, false}, {319.5, false, false}, {319.9, false, false}, {320.0, false, true}};
    for (const Case& c : cases) {
        test::putBall(g, c.x, 100);
        EXPECT_EQ(g.ballOnSideOf(g.leftHead), c.left) << c.x;
        EXPECT_EQ(g.ballOnSideOf(g.rightHead), c.right) << c.x;
    }
    // A touching head owns the ball wherever it is.
    test::putBall(g, 100, 100);
    g.ball->contactHead = g.rightHead;
    EXPECT_TRUE(g.ballOnSideOf(g.rightHead));
    EXPECT_FALSE(g.ballOnSideOf(g.leftHead));
}

// Contacts as the physics finds them.
class ContactTest : public ::testing::Test {
protected:
    MatchHost host;
    GGame& g = host.build();
    void SetUp() override {
        g.newGame();
        test::startRally(g);
        test::putHead(*g.leftHead, 160);
        test::putHead(*g.rightHead, 480);
    }
};

TEST_F(ContactTest, AHeadInContactCountsAgainOnlyAfterThirteenSubSteps) {
    // Outside the rally every counted touch only raises the count. A held
    // ball moving toward a cheering head stays in contact: it is neither
    // deflected nor moved.
    g.setState(MATCH_POINT);
    g.touchCount = 0;
    g.rightHead->setState(ACTION_CHEER);
    test::putBall(g, 450, 40, 200, 0);
    g.ball->held = 1;
    const int expected[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2};
    for (int i = 0; i < 15; ++i) {
        g.physicsStep(LEVEL_NOVICE);
        ASSERT_EQ(g.ball->contactHead, g.rightHead);
        EXPECT_EQ(g.touchCount, expected[i]) << "sub-step " << i + 1;
    }
    EXPECT_EQ(g.ball->vx, 200) << "a head that is not idle lets the ball through";
    EXPECT_EQ(g.lastToucher, g.rightHead);

    // The other head counts at once.
    g.leftHead->setState(ACTION_CHEER);
    test::putBall(g, 190, 40, -200, 0);
    g.ball->held = 1;
    g.physicsStep(LEVEL_NOVICE);
    EXPECT_EQ(g.touchCount, 3);
}

TEST_F(ContactTest, AnIdleHeadSendsTheBallBackUp) {
    test::putBall(g, 480, 80, 0, -3000);
    int contacts = 0;
    for (int i = 0; i < 40 && g.ball->vy <= 0; ++i) {
        g.physicsStep(LEVEL_NOVICE);
        contacts += g.ball->contactHead == g.rightHead;
    }
    EXPECT_EQ(contacts, 1);
    EXPECT_GT(g.ball->vy, 2500) << "a head reflects the normal speed whole";
    EXPECT_EQ(g.touchCount, 1) << "the right side receives: its first touch";
    EXPECT_EQ(host.sound->plays, std::vector<int>{SOUND_TOUCH});
}

TEST_F(ContactTest, ABallAtAHeadsVeryCentreIsNoContact) {
    g.rightHead->worldY = test::px(80);
    test::putBall(g, 480, 80, 300, 300);
    g.rightHead->vy = 60;  // gravity leaves it where it is
    g.ball->held = 1;
    g.physicsStep(LEVEL_NOVICE);
    EXPECT_EQ(g.ball->contactHead, nullptr);
    EXPECT_EQ(g.touchCount, 0);
}

TEST_F(ContactTest, HeadsStayOnTheirHalvesExceptWhileWalkedBetweenRallies) {
    struct Case {
        uint8_t state;
        bool kept;
    };
    const Case cases[] = {{MATCH_RALLY, true},     {MATCH_SERVE, true},     {MATCH_POINT, true},
                          {MATCH_OVER, true},      {MATCH_CUP_WON, true},   {MATCH_WALK_BACK, false},
                          {MATCH_FETCH_BALL, false}};
    for (const Case& c : cases) {
        g.state = c.state;
        test::putHead(*g.leftHead, 10);
        test::putHead(*g.rightHead, 300);
        test::putBall(g, 320, 400);
        g.physicsStep(LEVEL_NOVICE);
        EXPECT_EQ(g.leftHead->worldX, c.kept ? test::px(22.5) : test::px(10)) << int(c.state);
        EXPECT_EQ(g.rightHead->worldX, c.kept ? test::px(366) : test::px(300)) << int(c.state);
        test::putHead(*g.leftHead, 300);
        test::putHead(*g.rightHead, 630);
        g.physicsStep(LEVEL_NOVICE);
        EXPECT_EQ(g.leftHead->worldX, c.kept ? test::px(273) : test::px(300)) << int(c.state);
        EXPECT_EQ(g.rightHead->worldX, c.kept ? test::px(616.5) : test::px(630)) << int(c.state);
    }
}

TEST_F(ContactTest, ABallBalancedOnTheNetBandRollsOffAndTheRallyEnds) {
    // Balanced within an eighth of a pixel of the net line the band's top
    // pushes it straight up only; left alone it would lie there for many
    // seconds and then sink through the band.
    for (double offset : {0.0, -0.06, 0.06}) {
        SCOPED_TRACE(offset);
        test::startRally(g);
        test::putBall(g, 319.5 + offset, 228);
        int frames = 0;
        while (g.state == MATCH_RALLY && frames < 200) {
            for (int i = 0; i < 4; ++i) g.physicsStep(LEVEL_NOVICE);
            ++frames;
        }
        EXPECT_EQ(g.state, MATCH_POINT) << "after " << frames << " frames";
        EXPECT_LT(frames, 150);
        // It came down beside the net, not through it.
        const int32_t fromNet = g.ball->worldX - test::px(319.5);
        EXPECT_GT(fromNet < 0 ? -fromNet : fromNet, test::px(10));
    }
}

}  // namespace
