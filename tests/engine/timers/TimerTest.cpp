// Observable timers in a running engine: when they tick, with which counts, and how they end.

#include "TestSupport.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/timers/Observable.hpp"

#include <gmock/gmock.h>

#include <chrono>
#include <vector>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Exercises observable timers by moving a running engine's time forward and comparing the ticks
// that arrived with the expected ones. Most tests subscribe with the callback from Record, which
// stores each tick's count and the game time it came at. Nothing is expected to arrive until
// Frames, Seconds or engine->Frame has advanced the engine, so each test subscribes, advances,
// then checks. The tests end timers in several ways: by finishing, by Dispose, with an owning
// object, or at once on bad arguments.
class TimerTest : public testing_support::EngineTest {
protected:
    // The callback captures this and appends to both vectors, so times[i] belongs to ticks[i].
    // Timers sharing it mix their counts in one list, which is why some tests push marked values
    // such as 99 or 100 + tick.
    std::function<void(uint64_t)> Record() {
        return [this](uint64_t tick) {
            ticks.push_back(tick);
            times.push_back(Time::time);
        };
    }
    std::vector<uint64_t> ticks;
    std::vector<float> times;
};

constexpr double kFrame = 1 / 60.0;

TEST_F(TimerTest, OneShotFiresOnceAtItsTimeWithTickZero) {
    Seconds(10); // not at game time 0
    const float start = Time::time;
    Subscription s = Observable::Timer(std::chrono::milliseconds(200)).Subscribe(Record());
    // Stops one frame short of the 0.2 s delay, so the single frame below is the one that must
    // fire it.
    Seconds(0.2 - kFrame);
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(s.IsDisposed());
    Frames(1);
    EXPECT_THAT(ticks, ElementsAre(0u));
    ASSERT_EQ(times.size(), 1u);
    EXPECT_GE(times[0], start + 0.2f - 1e-4f);
    // Half a frame of slack: a tick one whole frame late would fail.
    EXPECT_LT(times[0], start + 0.2f + kFrame / 2);
    EXPECT_TRUE(s.IsDisposed()); // finished
    Seconds(1);
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(TimerTest, OneShotOfZeroFiresInThisFramesTimerPhase) {
    Observable::Timer(0.0).Subscribe(Record());
    EXPECT_TRUE(ticks.empty()); // never inside Subscribe
    Frames(1);
    EXPECT_THAT(ticks, ElementsAre(0u));
}

TEST_F(TimerTest, IntervalCountsTicksFromZero) {
    Subscription s = Observable::Interval(0.25).Subscribe(Record());
    Seconds(0.2);
    EXPECT_TRUE(ticks.empty()); // the first tick is one period after subscribing
    // Now at about 1.1 s, past the periods ending at 0.25, 0.5, 0.75 and 1.0: four ticks.
    Seconds(0.9);
    EXPECT_THAT(ticks, ElementsAre(0u, 1u, 2u, 3u));
    // A long frame makes up each period it passed, in order.
    engine->Frame(0.5);
    // The 0.5 s frame runs to about 1.6 s, passing 1.25 and 1.5, hence two more ticks.
    EXPECT_THAT(ticks, ElementsAre(0u, 1u, 2u, 3u, 4u, 5u));
    s.Dispose();
    Seconds(1);
    EXPECT_EQ(ticks.size(), 6u);
}

TEST_F(TimerTest, DisposeBeforeFiringCancelsAndIsIdempotent) {
    Subscription one = Observable::Timer(0.1).Subscribe(Record());
    Subscription every = Observable::Interval(0.1).Subscribe(Record());
    Frames(1);
    one.Dispose();
    every.Dispose();
    every.Dispose();
    EXPECT_TRUE(one.IsDisposed());
    EXPECT_TRUE(every.IsDisposed());
    Seconds(1);
    EXPECT_TRUE(ticks.empty());
    Subscription().Dispose(); // an empty handle too
}

TEST_F(TimerTest, TicksMaySubscribeAndDisposeTimers) {
    Subscription later = Observable::Timer(0.5).Subscribe(Record());
    // Declared before it is assigned, so that the callback can capture the handle by reference and
    // dispose its own timer.
    Subscription self;
    self = Observable::Interval(0.1).Subscribe([&](uint64_t tick) {
        ticks.push_back(100 + tick);
        self.Dispose();  // its own timer: no second tick, even in a long frame
        later.Dispose(); // another one
        Observable::Timer(0.0).Subscribe(Record()); // runs in the next frame's timer phase
    });
    // Passes the periods at 0.1, 0.2 and 0.3, yet only the first may tick.
    engine->Frame(0.35);
    EXPECT_THAT(ticks, ElementsAre(100u));
    Frames(1);
    EXPECT_THAT(ticks, ElementsAre(100u, 0u));
    Seconds(1);
    EXPECT_THAT(ticks, ElementsAre(100u, 0u));
}

TEST_F(TimerTest, AddToCancelsWithTheObject) {
    auto* go = GameObject::Create("owner");
    auto* kept = GameObject::Create("kept");
    Subscription tied = Observable::Interval(0.1).Subscribe(Record()).AddTo(go);
    Subscription onComponent = Observable::Timer(0.5).Subscribe(Record()).AddTo(go->transform());
    Observable::Timer(0.5).Subscribe([&](uint64_t) { ticks.push_back(99); }).AddTo(kept);
    // Long enough for the interval's tick at 0.1, but short of its next at 0.2.
    Seconds(0.15);
    EXPECT_THAT(ticks, ElementsAre(0u));
    Destroy(go); // at the end of this frame
    Seconds(1);
    EXPECT_THAT(ticks, ElementsAre(0u, 99u));
    EXPECT_TRUE(tied.IsDisposed());
    EXPECT_TRUE(onComponent.IsDisposed());
}

TEST_F(TimerTest, BadSubscriptionsLogAndCancel) {
    Subscription none = Observable::Timer(1.0).Subscribe(nullptr);
    EXPECT_TRUE(none.IsDisposed());
    EXPECT_TRUE(log.Contains("Observable::Timer: Subscribe with an empty function"));

    Subscription orphan = Observable::Timer(0.1).Subscribe(Record()).AddTo(nullptr);
    EXPECT_TRUE(orphan.IsDisposed());
    EXPECT_TRUE(log.Contains("AddTo: no object"));
    Seconds(1);
    EXPECT_TRUE(ticks.empty());
}

} // namespace
