// The court: the world the match plays in, its lines and the arithmetic
// done in it.
//
// Positions are 16.16 fixed-point pixels (PIXEL = one pixel) with y
// pointing up: the sand at 0, the ceiling at 445, the walls at x 0 and 639,
// the net on the line x 319.5. Screen y is 445 minus world y. The scene
// builds its segments from these lines; the physics, the rules, the state
// machine, the computer player and the sprites all measure against them.
#pragma once
#include <cstdint>

constexpr int32_t PIXEL = 65536;

// 16.16 from whole pixels and halves.
constexpr int32_t worldPixels(int32_t whole, int32_t halves = 0) { return whole * PIXEL + halves * (PIXEL / 2); }

constexpr int32_t CEILING_PIXELS = 445;
constexpr int32_t CEILING_Y = worldPixels(CEILING_PIXELS);
constexpr int32_t COURT_WIDTH_PIXELS = 640;  // the window's width
constexpr int32_t RIGHT_WALL_X = worldPixels(COURT_WIDTH_PIXELS - 1);
constexpr int32_t NET_X = worldPixels(319, 1);
constexpr int32_t NET_GAP_TOP = worldPixels(83);    // the open gap under the net: y 0 to 83
constexpr int32_t NET_BAND_TOP = worldPixels(208);  // the net band: y 83 to 208

// Where the heads stand to serve, and where a computer player goes home to.
constexpr int32_t LEFT_SERVE_SPOT = worldPixels(159) + 3 * PIXEL / 4;  // 159.75 px
constexpr int32_t RIGHT_SERVE_SPOT = worldPixels(479) + PIXEL / 4;     // 479.25 px

constexpr int32_t BALL_RADIUS = 19;                        // pixels
constexpr int32_t BALL_GROUND = worldPixels(BALL_RADIUS);  // the ball's centre when it lies on the sand
// The ball's sprite is centred on the ball and about twice the radius
// across: a centre this far from the window's edges keeps it whole.
constexpr int32_t BALL_SPRITE_MARGIN = BALL_RADIUS + 1;  // 20 px

// A standing head's centre above the sand.
constexpr int32_t HEAD_REST_HEIGHT = worldPixels(30, 1);  // 30.5 px

// The net line in half pixels, and so its distance from either wall.
constexpr int32_t NET_HALF_PIXELS = NET_X >> 15;
// Half pixels from the net line to x, rounded down: negative left of the
// line, 0 from 319.5 up to 320 px, positive from 320 px on.
constexpr int32_t halfPixelsFromNet(int32_t x) { return (x >> 15) - NET_HALF_PIXELS; }

// The window row of a world height, in whole pixels.
constexpr int32_t screenRow(int32_t y) { return CEILING_PIXELS - (y >> 16); }

// The products of the physics and the sums of the scores are formed in 64
// bits; this brings one back into 32 bits, saturated.
constexpr int32_t narrowed(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v); }

// v kept within low ... high.
constexpr int32_t limited(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

// |v|.
constexpr int64_t magnitude(int64_t v) { return v < 0 ? -v : v; }
