/*
 * Checks AudioSource playback on OpenAL's null output, so no sound hardware is needed. Play and
 * PlayOneShot create voices; the tests step time with Seconds or Frames, then compare the source's
 * own state with what OpenAL reports for each voice's device source. A voice ends when its
 * playhead, which moves at the source's pitch, passes the clip's length.
 */
#include "TestSupport.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"

#include <AL/al.h>

using namespace engine;

namespace {

// A clip of `seconds` of silence at 1 kHz.
std::shared_ptr<AudioClip> Clip(float seconds, const char* name = "clip") {
    return AudioClip::FromSamples(name, 1, 1000, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 0));
}

class AudioSourceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure here makes gtest skip the test body, so no test goes on to query OpenAL
        // without a device.
        ASSERT_TRUE(Audio::Init(true));
        // The volume is static and would otherwise carry over from one test to the next.
        AudioListener::volume = 1.f;
    }
    AudioSource* Make() {
        auto* go = GameObject::Create("Speaker");
        return go->AddComponent<AudioSource>();
    }
    // Asks OpenAL and not the component, so a pitch that never reached the device is noticed. The
    // voice needs a real device source, not 0.
    static float DevicePitch(const AudioSource::Voice& v) {
        float p = 0;
        alGetSourcef(v.deviceSource, AL_PITCH, &p);
        return p;
    }
    static float DeviceGain(const AudioSource::Voice& v) {
        float g = 0;
        alGetSourcef(v.deviceSource, AL_GAIN, &g);
        return g;
    }
};

TEST_F(AudioSourceTest, NullOutputIsOpen) {
    EXPECT_TRUE(Audio::available());
    EXPECT_EQ(Audio::deviceName(), "null");
}

TEST_F(AudioSourceTest, OneShotsPlayAtTheSourcePitchAndEndByTheirLength) {
    AudioSource* s = Make();
    s->pitch = 1.5f;
    s->volume = 0.8f;
    s->PlayOneShot(Clip(0.3f), 0.5f);
    ASSERT_TRUE(s->isPlaying());
    ASSERT_EQ(s->voices().size(), 1u);
    const auto& v = s->voices()[0];
    ASSERT_NE(v.deviceSource, 0u);
    EXPECT_FLOAT_EQ(DevicePitch(v), 1.5f);
    EXPECT_FLOAT_EQ(DeviceGain(v), 0.4f); // volume * volumeScale
    // Starts at a value that is neither true nor false, so a query that fails and writes nothing
    // cannot pass.
    ALint looping = -1;
    alGetSourcei(v.deviceSource, AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_FALSE);

    Seconds(0.15); // 0.225 s of the clip at pitch 1.5
    EXPECT_TRUE(s->isPlaying());
    // 0.25 s in all at pitch 1.5 covers 0.375 s of the clip. The voice is then removed, so v must
    // not be used from here on.
    Seconds(0.1); // past 0.3 s
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->voices().empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndFollowPitchAndVolumeChanges) {
    AudioSource* s = Make();
    auto clip = Clip(1.f);
    s->PlayOneShot(clip);
    s->pitch = 2.f;
    s->PlayOneShot(clip, 0.25f);
    ASSERT_EQ(s->voices().size(), 2u);
    EXPECT_NE(s->voices()[0].deviceSource, s->voices()[1].deviceSource);
    s->mute = true;
    // Changes to pitch and mute reach voices that are already playing on the next frame, including
    // the one started at pitch 1.
    Frames(1);
    for (const auto& v : s->voices()) {
        EXPECT_FLOAT_EQ(DevicePitch(v), 2.f);
        EXPECT_FLOAT_EQ(DeviceGain(v), 0.f);
    }
    EXPECT_TRUE(s->isPlaying()) << "muted sources keep playing";
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipAndLoopKeepsItGoing) {
    AudioSource* s = Make();
    s->clip = Clip(0.5f);
    s->loop = true;
    s->Play();
    Seconds(0.3);
    EXPECT_NEAR(s->time(), 0.3f, 0.02f);
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0.f);
    Seconds(1.2);
    EXPECT_TRUE(s->isPlaying());
    // Counted from the restart, 1.2 s is two full turns of the 0.5 s clip plus 0.2 s.
    EXPECT_NEAR(s->time(), 0.2f, 0.02f);
    ALint looping = 0;
    alGetSourcei(s->voices()[0].deviceSource, AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_TRUE);
    s->loop = false;
    Frames(1);
    alGetSourcei(s->voices()[0].deviceSource, AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_FALSE);
    // From 0.2 s this would reach 0.6 s, past the end now that the loop is off.
    Seconds(0.4);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnActivationAndDeactivationStops) {
    auto* go = GameObject::Create("Speaker");
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    // The clip is assigned while the object is inactive, so it is in place when activation starts
    // playback.
    s->clip = Clip(2.f);
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->PlayOneShot(Clip(2.f));
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->voices().empty());
}

TEST_F(AudioSourceTest, PlayWithoutAClipAndOneShotWithoutAClipDoNothing) {
    AudioSource* s = Make();
    s->Play();
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains("PlayOneShot was given no clip"));
}

} // namespace
