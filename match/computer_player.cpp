// The computer player: one decision a frame for one head, made afresh from
// the ball, the two heads and the match. It only sets the head's speed and
// starts its jumps; the physics moves it.
//
// Units are those of the physics: 16.16 world pixels, y up, the net on
// x 319.5; a speed of 10000 walks about 7.3 px a frame.
#include <cstdint>

#include "match/ball.h"
#include "match/court.h"
#include "match/game.h"
#include "match/head.h"
#include "match/random.h"

namespace {

constexpr int64_t NEAR_HEIGHT = 166 * int64_t(PIXEL);  // a ball this close above is played directly
constexpr int64_t HOP_HEIGHT = 83 * int64_t(PIXEL);    // a falling ball lower than this makes it hop

enum : int32_t { RANDOM_JUMP_ODDS = 50 };

}  // namespace

void GBall::computerPlay(GHead* head, GHead* otherHead, GGame* game, int8_t level) {
    // Levels past the four the player knows play as the nearest one.
    if (level < 0) level = 0;
    if (level > 3) level = 3;
    uint32_t& seed = *game->seedPointer;
    const bool ballIsMine = game->ballOnSideOf(head);

    if (held) {
        // The serve: the server walks under the ball and jumps as it arrives.
        if (!ballIsMine || head->vy != 0) return;
        if (head->walkTo(worldX)) head->startJump();
        return;
    }

    // Half pixels from the net: not positive on the left half.
    const int16_t d = int16_t(halfPixelsFromNet(head->worldX));
    // The head aims beside the ball, toward its own wall, the more so the
    // farther from the net and the higher it is. A head at the ceiling's
    // height (never reached in play) aims as from just below it.
    int32_t below = CEILING_PIXELS - (head->worldY >> 16);
    if (below < 1) below = 1;
    const int64_t aim = int64_t((83 * int32_t(d)) / below) * 8192;
    const int64_t dy = int64_t(worldY) - head->worldY;
    // Levels 0-1 close 3/4 of the distance a frame; 2-3 overshoot by half.
    const int shift = level >= 2 ? 5 : 6;
    int64_t speed = 0;

    bool playsBall = true;
    if (level >= 2) {
        // A Master leaves a ball its side has already touched three times.
        const bool spent = level == 3 && game->receiverHead == head && game->touchCount > 2;
        playsBall = ballIsMine && !spent;
    }
    if (!playsBall) {
        // Home to the serve spot of the half it stands on.
        const int32_t home = d <= 0 ? LEFT_SERVE_SPOT : RIGHT_SERVE_SPOT;
        speed = (int64_t(home) - head->worldX) >> 5;
    } else if (worldY <= head->worldY) {
        speed = 0;  // the ball is below: wait
    } else {
        const int16_t hold = vy <= 0 ? head->jumpHold : 0;
        const int64_t target = int64_t(worldX) + aim;
        if (hold != 0 || dy <= NEAR_HEIGHT) {
            head->jumpHold = hold;  // a rising ball ends a running boost
            speed = (target - head->worldX) >> shift;
            if (vy <= 0 && head->stands() && dy < HOP_HEIGHT) head->vy = JUMP_SPEED;  // no boost
        } else {
            int64_t aimed = target;
            // A Master runs to where a falling ball comes down to its height.
            if (level == 3 && vy != 0) aimed -= (dy / vy) * vx;
            speed = (aimed - head->worldX) >> shift;
            if (head->stands() && vy < 0) {
                // A random jump under a ball falling from far above; at
                // Master the more likely the nearer the net.
                const int32_t odds =
                    level == 3 ? int32_t((magnitude(d) * 128) / NET_HALF_PIXELS + 10) : RANDOM_JUMP_ODDS;
                if (nextRandom(seed) % odds == 0)
                    head->startJump();
                else
                    head->jumpHold = 0;
            } else {
                head->jumpHold = 0;
            }
        }
    }

    if (speed > WALK_SPEED) speed = WALK_SPEED;
    if (speed < -WALK_SPEED) speed = -WALK_SPEED;

    // A computer that trails runs faster, one that leads slower.
    int64_t k = int64_t(otherHead->score) - head->score;
    if (k > 2) k = 2;
    if (k < -2) k = -2;
    speed = (speed * (13 + k)) / 13;

    // EasyRide walks at a random part (a quarter to all) of its speed.
    if (level == 0 && speed != 0) {
        const int64_t full = magnitude(speed);
        const int64_t quarter = full / 4;
        const int64_t part = quarter + nextRandom(seed) % (full - quarter + 1);
        speed = speed < 0 ? -part : part;
    }
    head->vx = int32_t(speed);
}
