// The shared random generator: one seed (kept in IResources) stepped in
// place by every user.
#pragma once
#include <cstdint>

// Steps the seed and returns a value from 0 to 32767.
inline int32_t nextRandom(uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    return int32_t((seed >> 16) & 0x7FFF);
}
