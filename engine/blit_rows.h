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

// The bilinear alpha blitter's row, eight pixels at a time: the surface
// row, the image's pixels and mask at the row's first sample and in the
// row below, the columns, and the fractions ux, uy (0 to 255) whose
// weights the plain blitter gives the four samples. Returns how many
// pixels it drew, a multiple of eight (0 without SSSE3); the caller draws
// the rest.
int alphaSubRowVector(uint8_t* d, const uint8_t* p, const uint8_t* pBelow, const uint8_t* m,
                      const uint8_t* mBelow, int n, int ux, int uy);
