#include "TestSupport.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"

using namespace engine;

namespace {

class DisabledAudioTest : public testing_support::EngineTest {};

// A headless run: no device is opened, not even on a source's first play, and nothing warns;
// sources keep their playheads as they would with sound.
TEST_F(DisabledAudioTest, NoDeviceOpensAndSourcesKeepTheirState) {
    Audio::Disable();
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    auto clip = AudioClip::FromSamples("beep", 1, 1000, std::vector<int16_t>(500, 0));
    s->PlayOneShot(clip);
    EXPECT_FALSE(Audio::available());
    EXPECT_EQ(Audio::deviceName(), "");
    EXPECT_FALSE(Audio::Init(true)) << "Disable counts as the first outcome";
    ASSERT_EQ(s->voices().size(), 1u);
    EXPECT_EQ(s->voices()[0].deviceSource, 0u);
    Seconds(0.3);
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.3); // a 0.5 s clip
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Count("sound device"), 0u);
}

} // namespace
