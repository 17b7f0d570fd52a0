// The game's four sound effects, synthesised, and the PCM WAV writer.
// Mono, 16-bit, 44100 Hz: what the game's mixer plays without converting.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace art {

constexpr int SAMPLE_RATE = 44100;

// Samples -1..1 of each effect: 0 bounce (wall, ceiling, net), 1 touch
// (a head plays the ball), 2 point, 3 game over.
std::vector<float> synthesiseSound(int n);
// Writes the samples as a 16-bit mono PCM WAV file; false on failure.
bool writeWav(const std::string& path, const std::vector<float>& samples);

}  // namespace art
