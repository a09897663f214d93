/*
 * Assembles a canonical PCM-style WAV in a byte vector, header fields first and a square wave
 * after them, and writes such vectors to disk. Multi-byte values go out low byte first, as RIFF
 * requires.
 */
#include "WavWriter.hpp"

#include <fstream>

namespace audio_test {

namespace {
void Put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(static_cast<uint8_t>(v & 0xFF));
    o.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
    Put16(o, v & 0xFFFF);
    Put16(o, v >> 16);
}
void PutTag(std::vector<uint8_t>& o, const char* t) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(t[i]));
}
} // namespace

std::vector<uint8_t> MakeWav(const WavShape& s) {
    const uint32_t block = s.channels * s.bits / 8u;
    const uint32_t dataSize = s.frames * block;
    std::vector<uint8_t> o;
    PutTag(o, "RIFF");
    // Counts what follows the first 8 bytes: 4 + 24 + 8 of headers plus the data, so 1636 for the
    // default 1600.
    Put32(o, 36 + dataSize);
    PutTag(o, "WAVE");
    PutTag(o, "fmt ");
    Put32(o, 16);
    Put16(o, s.format);
    Put16(o, s.channels);
    Put32(o, s.rate);
    Put32(o, s.rate * block);
    Put16(o, block);
    Put16(o, s.bits);
    PutTag(o, "data");
    Put32(o, dataSize);
    for (uint32_t i = 0; i < s.frames * s.channels; ++i) {
        // Switches level every 20 samples. 8-bit WAV samples are unsigned around 128, so 200 and
        // 56 lie 72 either side.
        const bool high = (i / 20) % 2 == 0;
        if (s.bits == 8) o.push_back(high ? 200 : 56);
        else Put16(o, high ? 12000u : static_cast<uint16_t>(-12000));
    }
    return o;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

} // namespace audio_test
