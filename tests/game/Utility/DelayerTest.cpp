// Delays on the game clock, cancelling, and the numbers handed out.

#include "game/Utility/Delayer.hpp"
#include "TestSupport.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/SceneManager.hpp"

#include <gmock/gmock.h>

using Kestrun::Utility::Delayer;
using ::testing::ElementsAre;

namespace {

class DelayerTest : public testing_support::EngineTest {
protected:
    // Runs before each test so that every case begins with a new engine and no cancelled numbers.
    // The list is static and outlives the engine, so numbers left by an earlier test could
    // otherwise make Cancelled() true here.
    void SetUp() override {
        EngineTest::SetUp();
        Delayer::cancelledDelays.clear();
    }
    static bool Cancelled(int id) {
        auto& c = Delayer::cancelledDelays;
        return std::count(c.begin(), c.end(), id) > 0;
    }
};

TEST_F(DelayerTest, RunsInTheFirstFrameAtOrPastItsEnd) {
    // Starting ten seconds in keeps start well away from zero, so an end time reckoned without the
    // current clock would break the lower bound.
    Seconds(10.0);
    const float start = engine::Time::time;
    float ranAt = -1;
    Delayer::Delay(0.2f, [&] { ranAt = engine::Time::time; });
    Seconds(0.5);
    ASSERT_GE(ranAt, 0.f);
    EXPECT_GE(ranAt, start + 0.2f);
    // At most one 60 Hz frame late, with 1e-4 for float rounding: from 10 s the window is 10.2 to
    // about 10.217.
    EXPECT_LT(ranAt, start + 0.2f + 1.f / 60.f + 1e-4f);
}

TEST_F(DelayerTest, ZeroOrLessRunsInsideTheCallAndCancellingItAfterwardsStays) {
    for (float d : {0.f, -1.f}) {
        bool ran = false;
        const int id = Delayer::Delay(d, [&] { ran = true; });
        EXPECT_TRUE(ran);
        // The action has already run, so no pending delay is left to take this number off the
        // list.
        Delayer::CancelDelay(id);
        Frames(2);
        EXPECT_TRUE(Cancelled(id));
    }
}

TEST_F(DelayerTest, CancelledDelaysNeverRunAndLeaveTheListAtTheirEnd) {
    // The weights tell the actions apart: 1 means only the second ran, 101 would mean the
    // cancelled one ran too.
    int ran = 0;
    const int cancelled = Delayer::Delay(0.5f, [&] { ran += 100; });
    Delayer::Delay(0.5f, [&] { ran += 1; });
    Delayer::Delay(0.5f, nullptr); // an empty action just ends
    Delayer::CancelDelay(cancelled);
    Delayer::CancelDelay(cancelled);
    EXPECT_EQ(
        std::count(Delayer::cancelledDelays.begin(), Delayer::cancelledDelays.end(), cancelled), 1);
    // At 0.3 s the end at 0.5 s is still ahead, so the number stays listed; at 0.6 s it has passed
    // and the entry is gone.
    Seconds(0.3);
    EXPECT_TRUE(Cancelled(cancelled));
    Seconds(0.3);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(Cancelled(cancelled));
    EXPECT_TRUE(Delayer::PendingDelays().empty());
}

TEST_F(DelayerTest, ANumberIsNeverSharedWithAPendingOrCancelledDelay) {
    // Replaying the same draws: the second delay would get the first one's number.
    engine::Random::InitState(42);
    // Draws the number that the next Delay will draw from the same seed.
    const int drawn = engine::Random::Range(0, 2147483647);
    bool firstRan = false, secondRan = false;
    engine::Random::InitState(42);
    const int first = Delayer::Delay(1.f, [&] { firstRan = true; });
    EXPECT_EQ(first, drawn);
    engine::Random::InitState(42);
    const int second = Delayer::Delay(1.f, [&] { secondRan = true; });
    EXPECT_NE(second, first);
    // So cancelling the first stops the first only.
    Delayer::CancelDelay(first);
    Seconds(1.2);
    EXPECT_FALSE(firstRan);
    EXPECT_TRUE(secondRan);
    // The first delay's end has passed, so its number is off the list and the cancel below puts it
    // back with no delay behind it.
    EXPECT_FALSE(Cancelled(first));
    // A cancelled number that belongs to no delay is not handed out either.
    Delayer::CancelDelay(drawn);
    engine::Random::InitState(42);
    EXPECT_NE(Delayer::Delay(1.f, [] {}), drawn);
}

TEST_F(DelayerTest, OutlivesTheSceneThatStartedItAndSurvivesAFailingAction) {
    engine::SceneManager::CreateScene("Level");
    bool ran = false;
    // This one is due before the other, so its exception is thrown while the second delay is still
    // waiting.
    Delayer::Delay(0.1f, [] { throw std::runtime_error("broken action"); });
    Delayer::Delay(0.2f, [&] { ran = true; });
    engine::SceneManager::UnloadScene(engine::SceneManager::GetActiveScene());
    Seconds(0.5);
    EXPECT_TRUE(ran);
}

} // namespace
