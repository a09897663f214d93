#pragma once
// Builds small WAV files in memory so the audio tests need no binary fixtures.

#include <cstdint>
#include <string>
#include <vector>

namespace audio_test {

struct WavShape {
    uint16_t format = 1; // PCM
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    uint32_t frames = 800;
};

// A RIFF/WAVE file with a format chunk and a data chunk of `shape.frames` frames of a square wave.
std::vector<uint8_t> MakeWav(const WavShape& shape);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace audio_test
