// Prints rectangles in test failures as (left,top)-(right,bottom).
#pragma once
#include <ostream>

#include "engine/rect.h"

inline void PrintTo(const ORect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
