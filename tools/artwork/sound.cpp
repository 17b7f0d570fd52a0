#include "tools/artwork/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/artwork/canvas.h"

namespace art {

namespace {

std::vector<float> silence(float seconds) { return std::vector<float>(size_t(seconds * SAMPLE_RATE), 0.f); }

// A tone whose pitch glides exponentially from f0 to f1 over `glide`
// seconds, with an attack and an exponential decay, added at `start`.
// Partials are (multiple, level, decay multiplier) triples.
struct Partial {
    float multiple, level, decay;
};

void addTone(std::vector<float>& out, float start, float length, float f0, float f1, float glide, float decay,
             float level, std::initializer_list<Partial> partials) {
    const size_t first = size_t(start * SAMPLE_RATE);
    const size_t count = size_t(length * SAMPLE_RATE);
    std::vector<float> phase(partials.size(), 0.f);
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = float(i) / SAMPLE_RATE;
        const float f = f0 * std::pow(f1 / f0, std::min(t / glide, 1.f));
        const float attack = std::min(t / 0.002f, 1.f);
        float v = 0;
        size_t k = 0;
        for (const Partial& p : partials) {
            phase[k] += 2 * PI * f * p.multiple / SAMPLE_RATE;
            v += p.level * std::sin(phase[k]) * std::exp(-t * decay * p.decay);
            ++k;
        }
        out[first + i] += level * attack * v;
    }
}

// A burst of noise through a one-pole band of roughly `low` to `high` Hz.
void addNoise(std::vector<float>& out, float start, float length, float low, float high, float decay, float level,
              uint32_t seed) {
    Random random(seed);
    const float aLow = std::exp(-2 * PI * low / SAMPLE_RATE), aHigh = std::exp(-2 * PI * high / SAMPLE_RATE);
    float lp1 = 0, lp2 = 0;
    const size_t first = size_t(start * SAMPLE_RATE);
    for (size_t i = 0; i < size_t(length * SAMPLE_RATE) && first + i < out.size(); ++i) {
        const float t = float(i) / SAMPLE_RATE;
        const float white = random.uniform() * 2 - 1;
        lp1 = (1 - aHigh) * white + aHigh * lp1;  // below `high`
        lp2 = (1 - aLow) * lp1 + aLow * lp2;      // the part below `low`, removed
        out[first + i] += level * (lp1 - lp2) * std::exp(-t * decay);
    }
}

// Peak at `peak`, with short fades at both ends against clicks.
void finish(std::vector<float>& s, float peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top > 0)
        for (float& v : s) v *= peak / top;
    const size_t fade = SAMPLE_RATE / 200;
    for (size_t i = 0; i < fade && i < s.size(); ++i) s[s.size() - 1 - i] *= float(i) / float(fade);
}

std::vector<float> bounce() {
    // A soft, low thump: the ball meets a wall or the net.
    std::vector<float> s = silence(0.2f);
    addTone(s, 0, 0.2f, 260, 120, 0.06f, 24, 1.f, {{1, 1, 1}, {2.02f, 0.25f, 2}});
    addNoise(s, 0, 0.05f, 200, 1800, 70, 0.6f, 11);
    finish(s, 0.7f);
    return s;
}

std::vector<float> touch() {
    // A bright "pock": a head plays the ball.
    std::vector<float> s = silence(0.16f);
    addTone(s, 0, 0.16f, 700, 420, 0.03f, 34, 1.f, {{1, 1, 1}, {2.7f, 0.35f, 2.5f}, {5.1f, 0.12f, 4}});
    addNoise(s, 0, 0.02f, 1500, 6000, 200, 0.8f, 23);
    finish(s, 0.8f);
    return s;
}

// A bell-like note.
void bell(std::vector<float>& s, float start, float frequency, float length, float level) {
    addTone(s, start, length, frequency, frequency, 1, 5.5f, level,
            {{1, 1, 1}, {2.0f, 0.35f, 1.8f}, {3.0f, 0.12f, 2.6f}, {4.2f, 0.06f, 3.5f}});
}

std::vector<float> point() {
    // Two rising chimes: a point is won.
    std::vector<float> s = silence(0.75f);
    bell(s, 0, 783.99f, 0.6f, 0.8f);      // G5
    bell(s, 0.12f, 1046.5f, 0.63f, 1.f);  // C6
    finish(s, 0.75f);
    return s;
}

std::vector<float> gameOver() {
    // A short fanfare: a rising arpeggio that settles on a chord.
    std::vector<float> s = silence(1.6f);
    const float notes[] = {523.25f, 659.25f, 783.99f};  // C5 E5 G5
    for (int i = 0; i < 3; ++i) bell(s, 0.13f * float(i), notes[i], 0.35f, 0.75f);
    bell(s, 0.39f, 1046.5f, 1.2f, 0.9f);  // C6
    bell(s, 0.39f, 659.25f, 1.2f, 0.5f);  // E5
    bell(s, 0.39f, 392.0f, 1.2f, 0.45f);  // G4
    addTone(s, 0.39f, 1.2f, 261.63f, 261.63f, 1, 3, 0.35f, {{1, 1, 1}, {2, 0.2f, 1.5f}});  // C4 below
    finish(s, 0.8f);
    return s;
}

void put16(FILE* f, int v) {
    fputc(v & 0xFF, f);
    fputc((v >> 8) & 0xFF, f);
}

void put32(FILE* f, uint32_t v) {
    put16(f, int(v & 0xFFFF));
    put16(f, int(v >> 16));
}

}  // namespace

std::vector<float> synthesiseSound(int n) {
    switch (n) {
        case 0: return bounce();
        case 1: return touch();
        case 2: return point();
        default: return gameOver();
    }
}

bool writeWav(const std::string& path, const std::vector<float>& samples) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    fwrite("RIFF", 1, 4, f);
    put32(f, 36 + dataBytes);
    fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);                 // format chunk length
    put16(f, 1);                  // PCM
    put16(f, 1);                  // mono
    put32(f, SAMPLE_RATE);
    put32(f, SAMPLE_RATE * 2);    // bytes a second
    put16(f, 2);                  // bytes a frame
    put16(f, 16);                 // bits a sample
    fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    for (float v : samples) put16(f, int(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f)));
    const bool ok = !ferror(f);
    return fclose(f) == 0 && ok;
}

}  // namespace art
