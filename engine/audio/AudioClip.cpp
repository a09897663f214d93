/*
 * Turns WAV bytes or raw samples into clips that hold plain PCM in memory, and uploads them to
 * OpenAL when a sound first needs them. LoadWav reads a file and passes the bytes to ParseWav,
 * which walks the chunks and copies the samples out; FromSamples builds the same form without a
 * file. DeviceBuffer keeps the uploaded buffer together with the device generation it was made
 * under, and both it and the destructor compare that generation before they use the buffer.
 */
#include "engine/audio/AudioClip.hpp"

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Assets.hpp"

#include <AL/al.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

// Reads a little-endian value byte by byte, so neither the alignment of p nor the byte order of
// the host matters: 0x44 0xAC gives 0xAC44, which is 44100. The caller must know that the bytes
// are there.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    // The casts come before the shifts because a uint8_t is promoted to signed int, where a top
    // byte of 0x80 or more shifted by 24 would not fit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

} // namespace

// A buffer name means something only to the device that made it. Once that device has closed the
// generations differ, and the name is dropped without a call to OpenAL.
AudioClip::~AudioClip() {
    auto& dev = detail::AudioDevice::Get();
    if (m_buffer && dev.isOpen() && dev.generation() == m_bufferGeneration) {
        ALuint b = m_buffer;
        alDeleteBuffers(1, &b);
    }
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": the file cannot be opened";
        return nullptr;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = ParseWav(bytes.data(), bytes.size(), path, error);
    // ParseWav is given the whole path so that its errors name the file; the finished clip then
    // takes the stem, so "audio/Collect.wav" becomes "Collect".
    if (clip) clip->m_name = std::filesystem::path(path).stem().string();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::ParseWav(const uint8_t* b, size_t size, const std::string& name,
                                               std::string& error) {
    auto fail = [&](size_t at, const std::string& what) -> std::shared_ptr<AudioClip> {
        error = name + ": at byte " + std::to_string(at) + ": " + what;
        return nullptr;
    };
    // The size test must stay first: the two compares read up to byte 11.
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return fail(0, "not a WAV file (no RIFF/WAVE header)");

    bool haveFormat = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // Each round needs a whole 8-byte header (tag and size), so fewer than 8 bytes left at the end
    // are ignored. Chunks with other tags are stepped over.
    while (pos + 8 <= size) {
        const uint8_t* chunk = b + pos;
        const uint32_t chunkSize = U32(chunk + 4);
        const size_t body = pos + 8;
        // The loop condition gives body <= size, so this subtraction cannot wrap, while body +
        // chunkSize could where size_t has 32 bits. Past this test the whole chunk lies inside the
        // buffer.
        if (chunkSize > size - body)
            return fail(pos, "chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) + "\" claims " +
                                 std::to_string(chunkSize) + " bytes but only " + std::to_string(size - body) +
                                 " remain (the file is cut short)");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16) return fail(pos, "the format chunk is too short");
            format = U16(b + body);
            channels = U16(b + body + 2);
            rate = U32(b + body + 4);
            blockAlign = U16(b + body + 12);
            bits = U16(b + body + 14);
            // An extensible header keeps its real encoding further on, at offset 24. It replaces
            // `format` here so that the checks below serve both kinds of header.
            if (format == kFormatExtensible) {
                if (chunkSize < 40) return fail(pos, "the extensible format chunk is too short");
                format = U16(b + body + 24); // the sub-format's leading code
            }
            haveFormat = true;
            if (format != kFormatPcm)
                return fail(body, "unsupported encoding " + std::to_string(format) + " (only PCM is read)");
            if (channels != 1 && channels != 2)
                return fail(body + 2, std::to_string(channels) + " channels (only mono and stereo are read)");
            if (bits != 8 && bits != 16)
                return fail(body + 14, std::to_string(bits) + "-bit samples (only 8 and 16 are read)");
            if (rate == 0 || rate > 384000)
                return fail(body + 4, "sample rate " + std::to_string(rate) + " is out of range");
            // 16-bit stereo needs 2 * 16 / 8 = 4. With the checks above this leaves only 1, 2 or
            // 4, so the division by blockAlign further down cannot be by zero.
            if (blockAlign != channels * bits / 8)
                return fail(body + 12, "block size " + std::to_string(blockAlign) + " does not match " +
                                           std::to_string(channels) + " x " + std::to_string(bits) + "-bit");
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return fail(pos, "the data chunk comes before the format chunk");
            data = b + body;
            dataSize = chunkSize;
        }
        // A 5-byte body at byte 20 puts the next header at 20 + 5 + 1 = 26. If the file omits the
        // last pad byte, pos ends one past size and the loop stops.
        pos = body + chunkSize + (chunkSize & 1u); // chunks are padded to even sizes
    }
    if (!haveFormat) return fail(12, "no format chunk");
    // A data chunk of 0 bytes passes, as its pointer is set, and gives a clip of 0 frames.
    if (!data) return fail(12, "no data chunk");

    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = name;
    clip->m_channels = channels;
    clip->m_frequency = static_cast<int>(rate);
    clip->m_bits = bits;
    clip->m_frames = static_cast<int>(dataSize / blockAlign); // a trailing part frame is dropped
    // With 4-byte blocks, 10 bytes of data make 2 frames and 8 bytes are copied, so m_data holds
    // whole frames.
    clip->m_data.assign(data, data + static_cast<size_t>(clip->m_frames) * blockAlign);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<int16_t> samples) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    // A count other than 2 is taken as mono, and a frequency of 0 or less becomes 44100.
    clip->m_channels = channels == 2 ? 2 : 1;
    clip->m_frequency = frequency > 0 ? frequency : 44100;
    clip->m_bits = 16;
    // Five stereo samples make 2 frames: the odd one is dropped and m_data gets 2 * 2 * 2 = 8
    // bytes.
    clip->m_frames = static_cast<int>(samples.size() / static_cast<size_t>(clip->m_channels));
    clip->m_data.resize(static_cast<size_t>(clip->m_frames) * clip->m_channels * 2);
    for (size_t i = 0; i < clip->m_data.size() / 2; ++i) {
        // Samples are stored low byte first, the same layout ParseWav copies from a file: -2
        // becomes 0xFFFE and is stored as FE FF.
        const auto u = static_cast<uint16_t>(samples[i]);
        clip->m_data[2 * i] = static_cast<uint8_t>(u & 0xFF);
        clip->m_data[2 * i + 1] = static_cast<uint8_t>(u >> 8);
    }
    return clip;
}

// Const to callers, but it may open the device and fills the mutable buffer fields. A result of 0
// means that the voice stays silent.
unsigned AudioClip::DeviceBuffer() const {
    auto& dev = detail::AudioDevice::Get();
    if (!dev.Ensure()) return 0;
    if (m_buffer && m_bufferGeneration == dev.generation()) return m_buffer;
    if (m_frames == 0) return 0;
    ALuint buffer = 0;
    // OpenAL holds an error until it is read, so an older one is cleared here; otherwise the test
    // below could blame this call for it.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALenum fmt = m_channels == 2 ? (m_bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16)
                                       : (m_bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16);
    // 16-bit data is little-endian as in the file, which is the byte order of our targets.
    alBufferData(buffer, fmt, m_data.data(), static_cast<ALsizei>(m_data.size()), m_frequency);
    if (alGetError() != AL_NO_ERROR) {
        // Nothing has been stored in the clip yet, so after a failed upload the next call tries
        // again.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    m_buffer = buffer;
    m_bufferGeneration = dev.generation();
    return m_buffer;
}

namespace {
// Clips are assets of their own kind: the loader is registered when the module is linked.
const bool kLoaderRegistered = [] {
    // Runs during static initialisation. The loader ignores the relative path, since LoadWav opens
    // and reports the full one.
    AssetCache::RegisterLoader<AudioClip>(
        [](const std::string& full, const std::string&, std::string& error) -> std::shared_ptr<void> {
            return AudioClip::LoadWav(full, error);
        });
    return true;
}();
} // namespace

} // namespace engine
