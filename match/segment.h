// One straight boundary of the court: the ground, the gap under the net, the
// net band, the two walls and the ceiling. The physics tests the ball against
// each segment with the precomputed direction (dx, dy) and its squared length.
//
// Endpoints are 16.16 world pixels (y up, sand at 0, ceiling at 445); dx and
// dy are whole pixels.
#pragma once
#include <cstdint>

#include "engine/rect.h"

// What a segment does to a ball that meets it.
enum : uint8_t {
    SEGMENT_WALL = 0,     // the ball rebounds; the touch rules of walls apply
    SEGMENT_NET_GAP = 1,  // the ball passes; the side that sent it is recorded
    SEGMENT_GROUND = 2,   // the ball rebounds and the rally ends
};

// The court's segments, in the order of the game's segment array.
enum : int {
    COURT_GROUND = 0,
    COURT_NET_GAP = 1,
    COURT_NET_BAND = 2,
    COURT_LEFT_WALL = 3,
    COURT_CEILING = 4,
    COURT_RIGHT_WALL = 5,
    COURT_SEGMENT_COUNT = 6,
};

class GSegment {
public:
    int32_t x1 = 0, y1 = 0;  // 16.16 first endpoint
    int32_t x2 = 0, y2 = 0;  // 16.16 second endpoint
    int32_t dx = 0;          // x2 - x1 rounded to whole pixels
    int32_t dy = 0;
    int32_t lengthSquared = 0;  // dx x dx + dy x dy
    ORect screenBox;            // the window pixels the segment spans (not used by the physics)
    int16_t thickness = 1;      // pixels added to the ball's radius in the contact test
    uint8_t type = SEGMENT_WALL;

    // Stores the endpoints (16.16) and derives dx, dy and lengthSquared.
    void setEndpoints(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
    // screenBox from the endpoints: the whole pixels the segment touches,
    // with screen y = 445 - world y.
    void computeScreenBox();
};
