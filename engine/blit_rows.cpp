#include "engine/blit_rows.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VECTOR_ROWS 1
#endif

namespace {

uint64_t eightBytes(const uint8_t* m) {
    uint64_t word;
    memcpy(&word, m, 8);
    return word;
}

// The end of the run of mask bytes equal to `value` that starts at `from`
// (at most `count`); eight bytes at a time where it can.
int endOfRun(const uint8_t* m, int from, int count, uint8_t value) {
    const uint64_t all = 0x0101010101010101ull * value;
    int c = from;
    while (c + 8 <= count && eightBytes(m + c) == all) c += 8;
    while (c < count && m[c] == value) ++c;
    return c;
}

constexpr uint64_t ALL_TRANSPARENT = ~uint64_t(0);

}  // namespace

void alphaRow(uint8_t* d, const uint8_t* p, const uint8_t* m, int n) {
    // A sprite's mask is mostly runs of transparent and opaque pixels with a
    // blended edge between: transparent runs are skipped and opaque ones
    // copied whole, so only the edge pays for the blend.
    for (int c = 0; c < n;) {
        if (m[c] == 255) {
            c = endOfRun(m, c, n, 255);
        } else if (m[c] == 0) {
            const int e = endOfRun(m, c, n, 0);
            memcpy(d + c * 3, p + c * 3, size_t(e - c) * 3);
            c = e;
        } else {
            const int v = m[c];
            for (int ch = 0; ch < 3; ++ch)
                d[c * 3 + ch] = uint8_t(p[c * 3 + ch] + ((v * (d[c * 3 + ch] - p[c * 3 + ch])) >> 8));
            ++c;
        }
    }
}

void shadowRow(uint8_t* d, const uint8_t* m, int n) {
    // Most of a shadow's box is transparent: those runs are skipped.
    for (int c = 0; c < n;) {
        if (m[c] == 255) {
            c = endOfRun(m, c, n, 255);
            continue;
        }
        // The darkened run, up to the next transparent pixel.
        uint8_t* q = d + c * 3;
        for (; c < n && m[c] != 255; ++c, q += 3) {
            const unsigned v = m[c];
            const unsigned b = q[0], g = q[1], r = q[2];
            q[0] = uint8_t((b * v) >> 8);
            q[1] = uint8_t((g * v) >> 8);
            q[2] = uint8_t((r * v) >> 8);
        }
    }
}

#ifdef VECTOR_ROWS

namespace {

// Eight pixels are 24 bytes: three vectors of eight 16-bit channel values.
struct Channels {
    __m128i lo, mid, hi;
};

__attribute__((target("ssse3"))) Channels loadChannels(const uint8_t* s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 16));
    return {_mm_unpacklo_epi8(first, zero), _mm_unpackhi_epi8(first, zero), _mm_unpacklo_epi8(last, zero)};
}

__attribute__((target("ssse3"))) void storeChannels(uint8_t* d, const Channels& c) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(c.lo, c.mid));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), _mm_packus_epi16(c.hi, c.hi));
}

// Each of eight pixels' mask byte (the low eight bytes) beside each of its
// three channel values.
__attribute__((target("ssse3"))) Channels spreadBytes(__m128i bytes) {
    const char z = char(0x80);  // a zero byte
    return {_mm_shuffle_epi8(bytes, _mm_setr_epi8(0, z, 0, z, 0, z, 1, z, 1, z, 1, z, 2, z, 2, z)),
            _mm_shuffle_epi8(bytes, _mm_setr_epi8(2, z, 3, z, 3, z, 3, z, 4, z, 4, z, 4, z, 5, z)),
            _mm_shuffle_epi8(bytes, _mm_setr_epi8(5, z, 5, z, 6, z, 6, z, 6, z, 7, z, 7, z, 7, z))};
}

__attribute__((target("ssse3"))) Channels spreadMask(const uint8_t* m) {
    return spreadBytes(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(m)));
}

__attribute__((target("ssse3"))) __m128i eightMaskValues(const uint8_t* m) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(m)), _mm_setzero_si128());
}

// The bilinear sum of four samples >> 16, exactly as the plain blitter
// takes it, split into a horizontal and a vertical step: each row's pair
// weighs ux and 256 - ux (at most 65280, which fits 16 bits), then the two
// rows uy and 256 - uy, whose 32-bit products are added in halves.
struct BilinearWeights {
    __m128i left, right, top, bottom;
};

__attribute__((target("ssse3"))) __m128i bilinear(const BilinearWeights& w, __m128i a, __m128i b, __m128i c,
                                                 __m128i e) {
    const __m128i upper = _mm_add_epi16(_mm_mullo_epi16(a, w.left), _mm_mullo_epi16(b, w.right));
    const __m128i lower = _mm_add_epi16(_mm_mullo_epi16(c, w.left), _mm_mullo_epi16(e, w.right));
    const __m128i lowUpper = _mm_mullo_epi16(upper, w.top), lowLower = _mm_mullo_epi16(lower, w.bottom);
    const __m128i low = _mm_add_epi16(lowUpper, lowLower);
    // The carry out of the low halves: low < lowUpper, unsigned.
    const __m128i bias = _mm_set1_epi16(short(0x8000));
    const __m128i carry = _mm_cmpgt_epi16(_mm_xor_si128(lowUpper, bias), _mm_xor_si128(low, bias));
    const __m128i high = _mm_add_epi16(_mm_mulhi_epu16(upper, w.top), _mm_mulhi_epu16(lower, w.bottom));
    return _mm_sub_epi16(high, carry);
}

// p + ((v * (d - p)) >> 8), rounding down as the plain row does: the high
// half of (2 (d - p)) * (128 v) is exactly that shift; and d where v is 255.
__attribute__((target("ssse3"))) __m128i blend(__m128i d, __m128i p, __m128i v) {
    const __m128i share = _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(d, p), 1), _mm_slli_epi16(v, 7));
    const __m128i transparent = _mm_cmpeq_epi16(v, _mm_set1_epi16(255));
    return _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, _mm_add_epi16(p, share)));
}

// (d * v) >> 8, and d where v is 255.
__attribute__((target("ssse3"))) __m128i darken(__m128i d, __m128i v) {
    const __m128i dark = _mm_srli_epi16(_mm_mullo_epi16(d, v), 8);
    const __m128i transparent = _mm_cmpeq_epi16(v, _mm_set1_epi16(255));
    return _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, dark));
}

}  // namespace

bool vectorRowsAvailable() {
    // Also asked before main (by a static initialiser): the features are
    // read first.
    __builtin_cpu_init();
    static const bool available = __builtin_cpu_supports("ssse3");
    return available;
}

__attribute__((target("ssse3"))) void alphaRowVector(uint8_t* d, const uint8_t* p, const uint8_t* m, int n) {
    int c = 0;
    for (; c + 8 <= n; c += 8) {
        const uint64_t mask = eightBytes(m + c);
        if (mask == ALL_TRANSPARENT) continue;
        if (mask == 0) {
            memcpy(d + c * 3, p + c * 3, 24);
            continue;
        }
        const Channels dc = loadChannels(d + c * 3), pc = loadChannels(p + c * 3), v = spreadMask(m + c);
        storeChannels(d + c * 3, {blend(dc.lo, pc.lo, v.lo), blend(dc.mid, pc.mid, v.mid), blend(dc.hi, pc.hi, v.hi)});
    }
    alphaRow(d + c * 3, p + c * 3, m + c, n - c);
}

__attribute__((target("ssse3"))) void shadowRowVector(uint8_t* d, const uint8_t* m, int n) {
    int c = 0;
    for (; c + 8 <= n; c += 8) {
        if (eightBytes(m + c) == ALL_TRANSPARENT) continue;
        const Channels dc = loadChannels(d + c * 3), v = spreadMask(m + c);
        storeChannels(d + c * 3, {darken(dc.lo, v.lo), darken(dc.mid, v.mid), darken(dc.hi, v.hi)});
    }
    shadowRow(d + c * 3, m + c, n - c);
}

__attribute__((target("ssse3"))) int alphaSubRowVector(uint8_t* d, const uint8_t* p, const uint8_t* pBelow,
                                                      const uint8_t* m, const uint8_t* mBelow, int n, int ux,
                                                      int uy) {
    const BilinearWeights w{_mm_set1_epi16(short(ux)), _mm_set1_epi16(short(256 - ux)), _mm_set1_epi16(short(uy)),
                            _mm_set1_epi16(short(256 - uy))};
    const __m128i transparent = _mm_set1_epi16(255);
    int c = 0;
    // Eight pixels read the samples of nine columns: the ninth is the next
    // pixel's first, or the one the plain blitter reads for the last pixel.
    for (; c + 8 <= n; c += 8) {
        const __m128i v = bilinear(w, eightMaskValues(m + c), eightMaskValues(m + c + 1), eightMaskValues(mBelow + c),
                                   eightMaskValues(mBelow + c + 1));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(v, transparent)) == 0xFFFF) continue;
        const Channels a = loadChannels(p + c * 3), b = loadChannels(p + c * 3 + 3);
        const Channels lower = loadChannels(pBelow + c * 3), lowerRight = loadChannels(pBelow + c * 3 + 3);
        const Channels spread = spreadBytes(_mm_packus_epi16(v, v));
        const Channels dc = loadChannels(d + c * 3);
        storeChannels(d + c * 3,
                      {blend(dc.lo, bilinear(w, a.lo, b.lo, lower.lo, lowerRight.lo), spread.lo),
                       blend(dc.mid, bilinear(w, a.mid, b.mid, lower.mid, lowerRight.mid), spread.mid),
                       blend(dc.hi, bilinear(w, a.hi, b.hi, lower.hi, lowerRight.hi), spread.hi)});
    }
    return c;
}

#else

bool vectorRowsAvailable() { return false; }
int alphaSubRowVector(uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*, int, int, int) {
    return 0;
}
void alphaRowVector(uint8_t* d, const uint8_t* p, const uint8_t* m, int n) { alphaRow(d, p, m, n); }
void shadowRowVector(uint8_t* d, const uint8_t* m, int n) { shadowRow(d, m, n); }

#endif
