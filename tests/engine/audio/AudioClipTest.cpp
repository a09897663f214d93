/*
 * Checks the WAV reader through AudioClip, both by way of the asset cache and by calling ParseWav
 * on bytes in memory. MakeWav supplies a well-formed file, which the tests use as it is or damage
 * at known byte offsets. Those offsets rest on its fixed layout: a 12-byte RIFF header, a 24-byte
 * format chunk from byte 12 and the data chunk from byte 36.
 */
#include "TestSupport.hpp"
#include "WavWriter.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Assets.hpp"

using namespace engine;
using audio_test::MakeWav;
using audio_test::WavShape;

namespace {

class AudioClipTest : public testing_support::EngineTest {
protected:
    testing_support::TempDir dir;
};

TEST_F(AudioClipTest, LoadsPcmWavThroughTheAssetCache) {
    struct Case {
        uint16_t channels, bits;
        uint32_t rate, frames;
    } cases[] = {{1, 8, 8000, 400}, {1, 16, 22050, 2205}, {2, 8, 11025, 100}, {2, 16, 44100, 44100}};
    for (const auto& c : cases) {
        // Channels and bits together differ in each case, so no case is handed a clip that the
        // cache kept from an earlier one.
        const std::string name = "c" + std::to_string(c.channels) + "b" + std::to_string(c.bits) + ".wav";
        audio_test::WriteFile(dir.File(name), MakeWav({1, c.channels, c.rate, c.bits, c.frames}));
        std::string err;
        auto clip = engine->assets().Load<AudioClip>(dir.File(name), &err);
        ASSERT_TRUE(clip) << err;
        EXPECT_EQ(clip->channels(), c.channels) << name;
        EXPECT_EQ(clip->bitsPerSample(), c.bits) << name;
        EXPECT_EQ(clip->frequency(), static_cast<int>(c.rate)) << name;
        EXPECT_EQ(clip->samples(), static_cast<int>(c.frames)) << name;
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / c.rate) << name;
        // Size in bytes: the last case has 44100 frames * 2 channels * 16 bits / 8 = 176400.
        EXPECT_EQ(clip->data().size(), c.frames * c.channels * c.bits / 8u) << name;
        EXPECT_EQ(clip->name(), name.substr(0, name.size() - 4));
        EXPECT_EQ(engine->assets().Load<AudioClip>(dir.File(name)), clip) << "loaded once per path";
    }
}

TEST_F(AudioClipTest, SkipsUnknownChunksAndAcceptsTheExtensibleHeader) {
    auto bytes = MakeWav({});
    // A "LIST" chunk of odd size (padded) between the format and data chunks.
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Byte 36 is where the format chunk ends. The RIFF size at byte 4 is not updated, so the
    // parser must not use it to cut off the data chunk.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    std::string err;
    auto clip = AudioClip::ParseWav(bytes.data(), bytes.size(), "list.wav", err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->samples(), 800);

    // Format code 0xFFFE with a 40-byte chunk whose sub-format starts with PCM's code 1.
    auto ext = MakeWav({0xFFFE, 2, 8000, 16, 10});
    // The 24 extra bytes extend the 16-byte format chunk to 40. Eight of them come before the
    // sub-format, hence index 8 for its first byte.
    std::vector<uint8_t> tail(24, 0);
    tail[8] = 1;
    // Low byte of the little-endian chunk size, which follows the "fmt " tag at byte 12.
    ext[16] = 40;
    ext.insert(ext.begin() + 36, tail.begin(), tail.end());
    clip = AudioClip::ParseWav(ext.data(), ext.size(), "ext.wav", err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->channels(), 2);
}

TEST_F(AudioClipTest, BrokenFilesGiveAnErrorNamingTheFileAndPlace) {
    auto good = MakeWav({});
    auto cut = good;
    // The data chunk's contents start at byte 44, so 156 bytes are left of the 1600 it claims (800
    // frames of 2 bytes).
    cut.resize(200);
    auto noData = std::vector<uint8_t>(good.begin(), good.begin() + 36);
    auto notRiff = good;
    notRiff[0] = 'X';
    // The byte in each message is where the bad field or chunk starts: encoding at 20, channels at
    // 22, rate at 24, bits at 34.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"empty.wav", {}, "at byte 0: not a WAV file"},
        {"notriff.wav", notRiff, "at byte 0: not a WAV file"},
        {"cut.wav", cut, "at byte 36: chunk \"data\" claims 1600 bytes but only 156 remain"},
        {"nodata.wav", noData, "no data chunk"},
        {"adpcm.wav", MakeWav({2, 1, 8000, 16, 10}), "at byte 20: unsupported encoding 2"},
        {"24bit.wav", MakeWav({1, 1, 8000, 24, 10}), "at byte 34: 24-bit samples"},
        {"surround.wav", MakeWav({1, 6, 8000, 16, 10}), "at byte 22: 6 channels"},
        {"norate.wav", MakeWav({1, 1, 0, 16, 10}), "at byte 24: sample rate 0"},
    };
    for (const auto& c : cases) {
        audio_test::WriteFile(dir.File(c.name), c.bytes);
        std::string err;
        EXPECT_FALSE(engine->assets().Load<AudioClip>(dir.File(c.name), &err)) << c.name;
        EXPECT_NE(err.find(dir.File(c.name) + ": "), std::string::npos) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << c.name << " -> " << err;
    }
    std::string err;
    EXPECT_FALSE(engine->assets().Load<AudioClip>(dir.File("missing.wav"), &err));
    EXPECT_NE(err.find("missing.wav: the file cannot be opened"), std::string::npos) << err;
}

} // namespace
