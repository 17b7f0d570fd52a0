// Court physics and the rules its contacts set off.
//
// Units: positions are 16.16 world pixels (y up, sand at 0, ceiling at 445,
// net on x 319.5); every sub-step adds 12 x velocity to a position and takes
// 60 from each vertical velocity. Contacts are tested in quarter pixels.
//
// The products of a rebound (speeds times distances, squared speeds) pass
// 32 bits once the pointer steers a head fast, so they are formed in 64 bits
// and the results narrowed back; for the speeds of ordinary play they are
// exactly the 32-bit values.
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "engine/seal/sound.h"
#include "match/court.h"
#include "match/game.h"

namespace {

enum : int32_t {
    GRAVITY = 60,                  // taken from a vertical speed every sub-step
    MOVE_FACTOR = 12,              // position += 12 x velocity a sub-step
    HEAD_RISE = 11915,             // a head sunk into the sand rises 0.18 px a sub-step
    HEAD_REACH = 166,              // quarter pixels: a head touches the ball within 41.5 px
    BALL_REACH = 4 * BALL_RADIUS,  // quarter pixels: the ball's radius
    RECOUNT_SUB_STEPS = 12,        // a head in contact counts again only after more than this
    RESTING_SPEED = 60,            // a bounce that leaves no more than this ends on the sand
    SEGMENT_STEPS = 1 << 20,       // a segment's parameter runs 0 .. 2^20
};

// Each head's half of the court, 16.16.
constexpr int32_t LEFT_MIN = worldPixels(22, 1), LEFT_MAX = worldPixels(273);
constexpr int32_t RIGHT_MIN = worldPixels(366), RIGHT_MAX = worldPixels(616, 1);

// A ball whose centre lies within an eighth of a pixel of the net line
// meets the band's top along the line itself: the contact's normal has no
// sideways part, so nothing ever pushes it off. It would lie there for
// seconds and then sink through the band. After this many such contacts in
// a row, with nothing else touched, it is nudged off to the side it leans
// to. A ball anywhere else on the top rolls off by itself and is left to
// the physics.
enum : int32_t { NET_TOP_STALL = 64, NET_TOP_NUDGE = 1000 };

// Quarter pixels of a 16.16 difference, rounded.
int64_t quarterPixels(int64_t difference) { return (difference + 8192) >> 14; }

// 256 x sqrt(sn / sf) for sf > sn, by three Newton steps on a normalised value.
uint32_t sqrtRatio(uint64_t sn, uint64_t sf) {
    const uint64_t q = sn < (1u << 20) ? (sn * 256) / sf : sn / (sf >> 8);
    if (q == 0) return 0;
    uint32_t v = uint32_t(q * 256);
    int e = 0;
    if (v < (1u << 15)) v <<= 16, e = 8;
    if (v < (1u << 23)) v <<= 8, e += 4;
    if (v < (1u << 27)) v <<= 4, e += 2;
    if (v < (1u << 29)) v <<= 2, e += 1;
    uint32_t s = v >> 15;
    s = (s + v / s) >> 1;
    s = (s + v / s) >> 1;
    return (s + v / s) >> (e + 1);
}

// How a rebound treats the normal part of the velocity.
enum class Normal { REFLECT, DAMPED };

// The ball leaves a contact with normal (ex, ey) (quarter pixels, toward
// the obstacle), m = ex^2 + ey^2, relative velocity w and K = w . e > 0,
// radius r and surface speed l. Off a head the normal speed is reflected;
// off a segment a third of it is kept. Friction turns the tangential speed
// into spin, never by more than the normal change. Divisions truncate.
void rebound(GBall& ball, int64_t ex, int64_t ey, int64_t m, int64_t wx, int64_t wy, int64_t k, int64_t r,
             int64_t l, Normal normal) {
    const int64_t px = (ex * k) / m, py = (ey * k) / m;
    const int64_t tx = wx - px + (-ey * l) / r;
    const int64_t ty = wy - py + (ex * l) / r;
    int64_t nx, ny;
    if (normal == Normal::REFLECT) {
        nx = -2 * px, ny = -2 * py;
    } else {
        nx = -(px + px / 3), ny = -(py + py / 3);
    }
    int64_t fx = (-2 * tx) / 7, fy = (-2 * ty) / 7;
    const uint64_t sn = uint64_t(nx * nx) + uint64_t(ny * ny);
    const uint64_t sf = uint64_t(fx * fx) + uint64_t(fy * fy);
    if (sf > sn) {
        const int64_t h = sqrtRatio(sn, sf);
        fx = (fx * h + 128) >> 8;
        fy = (fy * h + 128) >> 8;
    }
    ball.vx = narrowed(int64_t(ball.vx) + nx + fx);
    ball.vy = narrowed(int64_t(ball.vy) + ny + fy);
    ball.spin = narrowed(int64_t(ball.spin) + (((5 * ((ny + fy) * ex - (nx + fx) * ey)) / r) >> 1));
}

// Gravity and the sand for one head, then its move.
void moveHead(GHead& head) {
    if (!head.stands()) {
        head.vy -= GRAVITY;
    } else {
        if (head.vy == 0)
            head.worldY += HEAD_RISE;  // back up out of the sand
        else if (head.vy > 0 || (head.worldY >> 15) > 44)
            head.vy -= GRAVITY;  // a jump just started, or still sinking in
        else
            head.vy = 0;
        if (head.worldY > head.restHeight) head.worldY = head.restHeight;
    }
    head.worldX = narrowed(int64_t(head.worldX) + int64_t(MOVE_FACTOR) * head.vx);
    head.worldY = narrowed(int64_t(head.worldY) + int64_t(MOVE_FACTOR) * head.vy);
}

}  // namespace

bool GGame::ballOnSideOf(const GHead* head) const {
    if (ball->contactHead) return ball->contactHead == head;
    return (1 - 2 * int32_t(head->side)) * halfPixelsFromNet(ball->worldX) > 0;
}

void GGame::drawTouchMarks() {
    static const char* const kMarks[] = {"", "-", "--", "---"};
    const char* marks = kMarks[limited(touchCount, 0, 3)];
    if (receiverHead == leftHead) {
        touchMarksRight->setText("", &fontLeft);
        touchMarksLeft->setText(marks, &fontRight);
    } else {
        touchMarksLeft->setText("", &fontRight);
        touchMarksRight->setText(marks, &fontLeft);
    }
}

void GGame::physicsStep(int level) {
    if (subStepsSinceTouch < INT32_MAX) ++subStepsSinceTouch;
    // The head's part of the surface speed: its own speed, more at the
    // harder levels.
    for (GHead* head : {leftHead, rightHead}) head->spinTerm = narrowed((int64_t(level + 2) * head->vx) >> 1);
    if (state != MATCH_RALLY && mode() != MODE_DEMO && countdown > 0) --countdown;
    ball->contactHead = nullptr;

    moveHead(*leftHead);
    moveHead(*rightHead);
    if (state != MATCH_WALK_BACK && state != MATCH_FETCH_BALL) {
        leftHead->worldX = limited(leftHead->worldX, LEFT_MIN, LEFT_MAX);
        rightHead->worldX = limited(rightHead->worldX, RIGHT_MIN, RIGHT_MAX);
    }

    // At most one head a sub-step: the first near enough on both axes is
    // the only one tried.
    for (GHead* head : {leftHead, rightHead}) {
        const int64_t ex = quarterPixels(int64_t(head->worldX) - ball->worldX);
        const int64_t ey = quarterPixels(int64_t(head->worldY) - ball->worldY);
        if (magnitude(ex) > HEAD_REACH || magnitude(ey) > HEAD_REACH) continue;
        const int64_t m = ex * ex + ey * ey;
        const int64_t rx = int64_t(ball->vx) - head->vx, ry = int64_t(ball->vy) - head->vy;
        const int64_t k = rx * ex + ry * ey;
        if (m <= int64_t(HEAD_REACH) * HEAD_REACH && k > 0) {
            ball->contactHead = head;
            netTopContacts = 0;
            if (head != lastToucher || subStepsSinceTouch > RECOUNT_SUB_STEPS) {
                registerHeadTouch();
                subStepsSinceTouch = 0;
                lastToucher = head;
            }
            // Only an idle head deflects the ball; the others let it through.
            if (head->action == ACTION_IDLE)
                rebound(*ball, ex, ey, m, rx, ry, k, HEAD_REACH, int64_t(head->spinTerm) + ball->spin, Normal::REFLECT);
        }
        break;
    }

    if (ball->held) return;

    ball->vy -= GRAVITY;
    ball->worldX = narrowed(int64_t(ball->worldX) + int64_t(MOVE_FACTOR) * ball->vx);
    ball->worldY = narrowed(int64_t(ball->worldY) + int64_t(MOVE_FACTOR) * ball->vy);
    ball->angle = narrowed(int64_t(ball->angle) - (int64_t(ball->spin) * 84) / 836);

    // From the right wall down to the ground.
    for (int i = COURT_SEGMENT_COUNT - 1; i >= 0; --i) {
        const GSegment& s = *segments[i];
        const int64_t u = ((int64_t(ball->worldX) - s.x1) * 16 / s.lengthSquared) * s.dx +
                          ((int64_t(ball->worldY) - s.y1) * 16 / s.lengthSquared) * s.dy;
        const int64_t t = u < 0 ? 0 : u > int64_t(SEGMENT_STEPS) ? int64_t(SEGMENT_STEPS) : u;
        const int64_t cx = s.x1 + ((t * s.dx + 8) >> 4), cy = s.y1 + ((t * s.dy + 8) >> 4);
        const int64_t ex = quarterPixels(cx - ball->worldX), ey = quarterPixels(cy - ball->worldY);
        const int64_t r = 4 * int64_t(s.thickness) + BALL_REACH;
        if (magnitude(ex) > r || magnitude(ey) > r) continue;
        const int64_t m = ex * ex + ey * ey;
        const int64_t a = int64_t(ball->vx) * ex + int64_t(ball->vy) * ey;
        if (m > r * r || a <= 0) continue;
        if (!handleSegmentContact(s.type)) continue;
        rebound(*ball, ex, ey, m, ball->vx, ball->vy, a, r, ball->spin, Normal::DAMPED);

        const bool onNetLine = i == COURT_NET_BAND && t == 0 && ex == 0;
        netTopContacts = onNetLine ? netTopContacts + 1 : 0;
        if (netTopContacts >= NET_TOP_STALL) {
            ball->vx = ball->worldX < NET_X ? -NET_TOP_NUDGE : NET_TOP_NUDGE;
            netTopContacts = 0;
        }
    }

    if (ball->worldY <= BALL_GROUND) {
        scoreGroundedBall();
        ball->worldY = BALL_GROUND;
        if (ball->vy <= RESTING_SPEED) {
            // On the sand: it rolls, keeping a quarter of its speed a sub-step.
            ball->vy = 0;
            ball->vx = (ball->vx + 1) >> 2;
            ball->spin = -ball->vx;
        }
    }
}

int GGame::handleSegmentContact(uint8_t type) {
    switch (type) {
    case SEGMENT_WALL:
        registerWallTouch();
        return 1;
    case SEGMENT_NET_GAP:
        // The side on whose half the ball enters the gap sent it under the net.
        underNetHead = ballOnSideOf(leftHead) ? leftHead : rightHead;
        return 0;
    case SEGMENT_GROUND:
        scoreGroundedBall();
        return 1;
    default:
        return 0;
    }
}

void GGame::scoreGroundedBall() {
    // A ball sent under the net counts against its sender wherever it lands.
    if (underNetHead) ball->contactHead = underNetHead;
    if (state != MATCH_RALLY || countdown != 0) return;
    // The side opposite the ball wins and serves next.
    if (ballOnSideOf(serverHead)) std::swap(receiverHead, serverHead);
    countdown = 250;
    setState(MATCH_POINT);
}

void GGame::registerHeadTouch() {
    if (underNetHead) {
        if (!ballOnSideOf(underNetHead)) {
            // The other side played a ball sent under the net: the sender's fault.
            scoreGroundedBall();
            return;
        }
        underNetHead = nullptr;  // the sender's own head got it back
    }
    if (state == MATCH_SERVE) {
        // The serve: the receiving side's first touch, without marks or sound.
        setState(MATCH_RALLY);
        ++touchCount;
        return;
    }
    if (state != MATCH_RALLY) {
        if (touchCount < INT16_MAX) ++touchCount;
        return;
    }
    if (countdown != 0) {
        if (touchCount <= 3) drawTouchMarks();
        return;
    }
    ball->setState(0);
    if (ballOnSideOf(receiverHead)) {
        if (touchCount >= 3) {
            // A fourth touch in a row loses the rally.
            ++touchCount;
            countdown = 250;
            setState(MATCH_POINT);
            return;
        }
        ++touchCount;
    } else {
        // The other side plays first: its run of touches begins.
        std::swap(receiverHead, serverHead);
        touchCount = 1;
    }
    drawTouchMarks();
    sound->play(SOUND_TOUCH);
}

void GGame::registerWallTouch() {
    if (underNetHead && !ballOnSideOf(underNetHead)) {
        // A ball sent under the net meets a wall, the ceiling or the band
        // over the other half: the sender's fault.
        scoreGroundedBall();
        return;
    }
    if (state != MATCH_RALLY) return;
    if (ballOnSideOf(serverHead)) {
        // Over the other side's half the run of touches ends.
        touchCount = 0;
        drawTouchMarks();
    } else if (touchCount <= 3) {
        drawTouchMarks();
    }
    sound->play(SOUND_BOUNCE);
}
