// Writes the game's three interface sounds as 16-bit mono WAV files at 44.1 kHz:
//   Collect.wav  a bright two-note blip, for picking something up
//   Put.wav      a short, soft low thump, for setting something down
//   Throw.wav    a quick rising whoosh of filtered noise
// The output is the same on every run (the noise has a fixed seed), so the committed files
// can be regenerated and compared byte for byte.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 2.0 * std::numbers::pi;

// A small linear congruential generator: repeatable noise without depending on the standard
// library's distributions, whose output differs between implementations.
class Noise {
public:
    double Next() { // -1..1
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(m_state >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }

private:
    uint64_t m_state = 0x5eedu;
};

// Attack then exponential decay, and a short fade at the very end so no clip ends in a click.
double Envelope(double t, double length, double attack, double decay) {
    const double a = t < attack ? t / attack : 1.0;
    const double d = std::exp(-(t - std::min(t, attack)) / decay);
    const double tail = std::clamp((length - t) / 0.005, 0.0, 1.0);
    return a * d * tail;
}

std::vector<int16_t> Render(double length, const std::function<double(double, double)>& sample) {
    const int n = static_cast<int>(length * kRate);
    std::vector<int16_t> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double v = std::clamp(sample(t, length), -1.0, 1.0);
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(v * 32767.0));
    }
    return out;
}

std::vector<int16_t> Collect() {
    // Two quick notes a fifth apart (E6 then B6), each a sine with a touch of its octave.
    double phase = 0;
    return Render(0.16, [&](double t, double len) {
        const double f = t < 0.06 ? 1318.5 : 1975.5;
        phase += kTau * f / kRate;
        const double tone = std::sin(phase) + 0.25 * std::sin(2.0 * phase);
        return 0.45 * tone * Envelope(t, len, 0.004, 0.05);
    });
}

std::vector<int16_t> Put() {
    // A sine falling from 180 Hz to 90 Hz with a short burst of low-passed noise on the attack.
    double phase = 0, lp = 0;
    Noise noise;
    return Render(0.18, [&](double t, double len) {
        const double f = 90.0 + 90.0 * std::exp(-t / 0.03);
        phase += kTau * f / kRate;
        lp += 0.08 * (noise.Next() - lp);
        const double thump = std::sin(phase) * Envelope(t, len, 0.003, 0.06);
        const double knock = lp * 2.5 * Envelope(t, len, 0.001, 0.012);
        return 0.7 * thump + 0.3 * knock;
    });
}

std::vector<int16_t> Throw() {
    // Noise through a resonant band-pass whose centre sweeps up from 400 Hz to 2.4 kHz.
    Noise noise;
    double low = 0, band = 0;
    return Render(0.28, [&](double t, double len) {
        const double centre = 400.0 + 2000.0 * (t / len);
        const double f = 2.0 * std::sin(std::numbers::pi * centre / kRate);
        const double q = 0.35;
        const double high = noise.Next() - low - q * band;
        band += f * high;
        low += f * band;
        const double swell = std::sin(std::numbers::pi * std::min(1.0, t / len)); // rise and fall
        return 0.6 * band * swell * std::clamp((len - t) / 0.01, 0.0, 1.0);
    });
}

void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    Put32(out, 16);        // PCM format chunk size
    Put16(out, 1);         // PCM
    Put16(out, 1);         // mono
    Put32(out, kRate);     // frames per second
    Put32(out, kRate * 2); // bytes per second
    Put16(out, 2);         // bytes per frame
    Put16(out, 16);        // bits per sample
    out.write("data", 4);
    Put32(out, dataBytes);
    for (int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gen_audio <output folder>\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "gen_audio: cannot create " << dir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    struct Sound {
        const char* file;
        std::vector<int16_t> samples;
    };
    const Sound sounds[] = {{"Collect.wav", Collect()}, {"Put.wav", Put()}, {"Throw.wav", Throw()}};
    for (const Sound& s : sounds) {
        const auto path = dir / s.file;
        if (!WriteWav(path, s.samples)) {
            std::cerr << "gen_audio: cannot write " << path.string() << "\n";
            return 1;
        }
        std::cout << path.string() << ": " << s.samples.size() << " samples\n";
    }
    return 0;
}
