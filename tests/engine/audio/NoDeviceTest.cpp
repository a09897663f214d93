#include "TestSupport.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"

#include <cstdlib>

using namespace engine;

namespace {

class NoDeviceTest : public testing_support::EngineTest {};

TEST_F(NoDeviceTest, SourcesKeepTheirStateAndOneWarningIsGiven) {
    // No driver by this name exists, so no device opens (the only test of this program, so
    // nothing touched OpenAL before).
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    auto clip = AudioClip::FromSamples("beep", 1, 1000, std::vector<int16_t>(500, 0));
    s->pitch = 2.f;
    s->PlayOneShot(clip);
    s->PlayOneShot(clip);
    EXPECT_FALSE(Audio::available());
    EXPECT_FALSE(Audio::Init(true)) << "the first outcome stands";
    ASSERT_EQ(s->voices().size(), 2u);
    EXPECT_EQ(s->voices()[0].deviceSource, 0u);
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.2);
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.1); // 0.5 s clip at pitch 2
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Count("no sound device"), 1u);
}

} // namespace
