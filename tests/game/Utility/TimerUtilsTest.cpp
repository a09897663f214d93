/*
 * Runs one-shot and repeating timers on the engine clock and checks that each stops when it ends,
 * is disposed or loses its owner.
 */
#include "game/Utility/TimerUtils.hpp"
#include "TestSupport.hpp"
#include "engine/core/GameObject.hpp"

using Kestrun::Utility::TimerUtils;

namespace {

class TimerUtilsTest : public testing_support::EngineTest {};

TEST_F(TimerUtilsTest, DelayIntervalDisposeAndObjectLifetime) {
    int once = 0, every = 0, tied = 0, disposed = 0;
    TimerUtils::Delay(0.5f, [&] { ++once; });
    auto interval = TimerUtils::Interval(0.25f, [&] { ++every; });
    auto* owner = engine::GameObject::Create("owner");
    TimerUtils::Interval(
        0.25f, [&] { ++tied; }, owner);
    TimerUtils::Delay(0.2f, [&] { ++disposed; }).Dispose();
    // By 0.55 s the intervals have fired at 0.25 and 0.5; the third tick would come at 0.75.
    Seconds(0.55);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 2);
    EXPECT_EQ(tied, 2);
    EXPECT_EQ(disposed, 0);
    // One interval is stopped through its owner, the other through its handle, so a further second
    // must change no count.
    engine::DestroyImmediate(owner);
    interval.Dispose();
    Seconds(1.0);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 2);
    EXPECT_EQ(tied, 2);
}

} // namespace
