// The sound catalogue through the running game: one source per sound, the pitch climb by game
// time, a second Initialize.

#include "game/Managers/Audio/AudioManager.hpp"
#include "GameTestSupport.hpp"
#include "engine/audio/AudioSource.hpp"

#include <gmock/gmock.h>

using namespace Kestrun::Managers;
using namespace Kestrun::Managers::Audio;
using ::testing::FloatNear;
using ::testing::Pointwise;

namespace {

// Plays sounds in the running game and checks which source each one uses and how the pitch of
// Collect rises on quick replays. The climb settings are written into the shared asset first, then
// the game starts, and the pitch is read back from the source after a play. Game time decides
// between climbing and starting over, so the gaps are made by advancing the game.
class AudioManagerTest : public gametest::GameTest {
protected:
    // Sets the climb of Collect in the shared asset before the catalogue binds it.
    void StartWithClimb(float minPitch, float maxPitch, float increment) {
        auto audio = engine->assets().Load<ScriptableAudio>("data/ScriptableAudio.json");
        ASSERT_TRUE(audio);
        // This has to be a reference: changing a copy would leave the asset, and so the game's
        // catalogue, with the old climb.
        AudioData& collect = audio->AudioData()[static_cast<size_t>(AudioID::Collect)];
        collect.minPitch = minPitch;
        collect.maxPitch = maxPitch;
        collect.pitchIncrementValue = increment;
        collect.picthIncreaseMode = true;
        StartGame();
        Seconds(1.0); // a pause: the first play starts the climb afresh
    }
    AudioManager& Sounds() { return *Hub()->AudioManager(); }
    engine::AudioSource& SourceOf(AudioID id) { return *Sounds().soundDict.at(id)->source; }

    // Plays Collect `count` times, `gap` seconds of game time apart; the pitch of each play.
    std::vector<float> Climb(int count, double gap) {
        std::vector<float> pitches;
        for (int i = 0; i < count; ++i) {
            // There is no wait before the first play or after the last, so a caller that goes on
            // playing sets the whole next gap itself.
            if (i > 0)
                Seconds(gap);
            Sounds().PlayAudio(AudioID::Collect);
            pitches.push_back(SourceOf(AudioID::Collect).pitch);
        }
        return pitches;
    }
};

TEST_F(AudioManagerTest, EverySoundHasItsOwnSource) {
    StartGame();
    auto sources = Sounds().gameObject()->GetComponents<engine::AudioSource>();
    ASSERT_EQ(sources.size(), 3u);
    for (AudioID id : {AudioID::Collect, AudioID::Put, AudioID::Throw}) {
        SCOPED_TRACE(engine::EnumName(id));
        AudioData& data = *Sounds().soundDict.at(id);
        EXPECT_EQ(data.source.get(), sources[static_cast<size_t>(id)]);
        ASSERT_TRUE(data.clip) << "the generated clip is missing";
        Sounds().PlayAudio(id);
        ASSERT_EQ(data.source->voices().size(), 1u); // the others were not cut off
        EXPECT_EQ(data.source->voices().back().clip, data.clip);
        EXPECT_FLOAT_EQ(data.source->voices().back().volumeScale, data.volume);
        EXPECT_FLOAT_EQ(data.source->volume, data.volume);
    }
}

TEST_F(AudioManagerTest, QuickReplaysClimbAndAPauseOfHalfASecondResets) {
    struct Case {
        const char* name;
        float increment;
        double gap;
        std::vector<float> pitches;
    };
    for (const Case& c : {
             // A play adds the increment and stops at 2: with 0.4 the fourth pitch would be 2.2
             // and is held at 2. A gap of exactly 0.5 s already counts as a pause, while two
             // frames less still climbs.
             Case{"0.2 s apart", 0.25f, 0.2, {1.f, 1.25f, 1.5f, 1.75f, 2.f, 2.f}},
             Case{"0.1 s apart, held at the top", 0.4f, 0.1, {1.f, 1.4f, 1.8f, 2.f, 2.f}},
             Case{"exactly 0.5 s apart", 0.25f, 0.5, {1.f, 1.f, 1.f}},
             Case{"just under 0.5 s apart", 0.25f, 0.5 - 2.0 / 60.0, {1.f, 1.25f, 1.5f}},
         }) {
        SCOPED_TRACE(c.name);
        // The framework has already set the fixture up, so it is torn down first; each case then
        // edits a freshly started game.
        TearDown();
        SetUp();
        StartWithClimb(1.f, 2.f, c.increment);
        EXPECT_THAT(Climb(static_cast<int>(c.pitches.size()), c.gap),
                    Pointwise(FloatNear(1e-5f), c.pitches));
    }
}

TEST_F(AudioManagerTest, AClimbGoesBackToTheStartAfterAPauseAndSurvivesASecondInitialize) {
    StartWithClimb(1.f, 2.f, 0.25f);
    Climb(3, 0.2); // 1, 1.25, 1.5
    Sounds().Initialize();
    EXPECT_EQ(Sounds().gameObject()->GetComponents<engine::AudioSource>().size(), 3u);
    // The last play was at 1.5, so 0.2 s later the climb goes on to 1.75; a second Initialize that
    // lost the climb would give 1.
    Seconds(0.2);
    Sounds().PlayAudio(AudioID::Collect);
    EXPECT_FLOAT_EQ(SourceOf(AudioID::Collect).pitch, 1.75f);
    Seconds(0.6);
    Sounds().PlayAudio(AudioID::Collect);
    EXPECT_FLOAT_EQ(SourceOf(AudioID::Collect).pitch, 1.f);
}

} // namespace
