// The rows of the whole-pixel alpha and shadow blitters: a surface row, the
// image's pixels (alpha only) and mask bytes from the same column, and the
// number of pixels. Mask bytes: 0 opaque, 255 transparent.
//
// The plain rows walk the mask a run at a time; the vector rows take eight
// pixels at a time with SSSE3 where the processor has it (and the plain
// rows for the rest) and give the same bytes.
#pragma once
#include <cstdint>

void alphaRow(uint8_t* d, const uint8_t* p, const uint8_t* m, int n);
void shadowRow(uint8_t* d, const uint8_t* m, int n);

// False where the processor lacks SSSE3; then they are the plain rows.
bool vectorRowsAvailable();
void alphaRowVector(uint8_t* d, const uint8_t* p, const uint8_t* m, int n);
void shadowRowVector(uint8_t* d, const uint8_t* m, int n);
