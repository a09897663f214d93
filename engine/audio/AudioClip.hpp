#pragma once
// AudioClip: a sound held in memory, loaded from a WAV file (PCM, 8- or 16-bit, mono or
// stereo). Clips are assets: AssetCache::Load<AudioClip>("audio/Collect.wav") loads one once
// per path, and a field of type std::shared_ptr<AudioClip> names one by path in scene data.
// A file that cannot be read as such a WAV gives an error naming the file and, where it
// applies, the byte offset of the fault. Immutable once made; main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Null with `error` set ("<path>: ...") when the file is missing or not a supported WAV.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);
    // The same over bytes in memory; `name` stands for the file in errors.
    static std::shared_ptr<AudioClip> ParseWav(const uint8_t* bytes, size_t size, const std::string& name,
                                               std::string& error);
    // A 16-bit clip from interleaved samples (tests and generated sounds).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<int16_t> samples);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }   // frames per second
    int bitsPerSample() const { return m_bits; }
    int samples() const { return m_frames; }        // frames (samples per channel)
    float length() const { return m_frequency > 0 ? static_cast<float>(m_frames) / m_frequency : 0.f; }
    // PCM as stored: 8-bit unsigned or 16-bit signed little-endian, channels interleaved.
    const std::vector<uint8_t>& data() const { return m_data; }

    // Engine-internal: the device buffer holding this clip (made on first use), 0 when there
    // is no device.
    unsigned DeviceBuffer() const;

private:
    AudioClip() = default;
    std::string m_name;
    int m_channels = 1, m_frequency = 44100, m_bits = 16, m_frames = 0;
    std::vector<uint8_t> m_data;
    mutable unsigned m_buffer = 0;
    mutable uint32_t m_bufferGeneration = 0;
};

} // namespace engine
