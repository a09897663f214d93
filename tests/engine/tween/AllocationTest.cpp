// Running tweens allocate nothing per frame once their storage has grown. Counts every global
// allocation made while the tween phase runs. Under AddressSanitizer, which brings its own
// allocator, the count is not taken.

#include "TestSupport.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/tween/Tweens.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/AllocationCounter.hpp"

using namespace engine;

namespace {

class TweenAllocationTest : public testing_support::EngineTest {};

TEST_F(TweenAllocationTest, SteadyStateFramesDoNotAllocate) {
    if (!engine::AllocationsCounted())
        GTEST_SKIP() << "allocations are not counted here";
    std::vector<float> values(100);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 100; ++i) {
        float* v = &values[i];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1, 100)
            .SetLoops(-1, LoopType::Yoyo)
            // Captures too big for std::function's inline buffer: a copy per step would show.
            .OnUpdate([v, lo = 0.f, hi = 1.f, pad = v] { *v = std::clamp(*pad, lo, hi); });
        objects.push_back(GameObject::Create("o"));
        Tweens::DOScale(objects.back()->transform(), 2.f, 100).SetEase(Ease::OutBounce);
    }
    // Tweens that end and new ones in their slots: the second round reuses storage.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 20; ++i)
            Tweens::Float(0, 1, 0.01f, [](float) {});
        Frames(3);
    }
    TweenSystem& system = *TweenSystem::Current();
    const long before = static_cast<long long>(engine::AllocationCount());
    for (int i = 0; i < 60; ++i)
        system.Tweens(1 / 60.f);
    EXPECT_EQ(static_cast<long long>(engine::AllocationCount()) - before, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 200);
}

// Starting a tween whose callbacks capture a few handles and pointers takes a kept slot and
// keeps the callbacks in place: no allocation at all.
TEST_F(TweenAllocationTest, StartingATweenWithSmallCapturesAllocatesNothing) {
    if (!engine::AllocationsCounted())
        GTEST_SKIP() << "allocations are not counted here";
    GameObject* go = GameObject::Create("mover");
    Ref<GameObject> handle(go);
    float value = 0;
    float* v = &value;
    int done = 0;
    int* d = &done;
    Tweens::Float(0, 1, 0.01f, [](float) {}); // the tween system starts (its slots made)
    Frames(2);
    const uint64_t before = engine::AllocationCount();
    for (int i = 0; i < 10; ++i)
        Tweens::Float(0, 1, 0.05f, [v, handle](float x) { *v = handle ? x : 0.f; })
            .SetTarget(go)
            .OnUpdate([handle, v, d] { *d += handle && *v >= 0 ? 0 : 1; })
            .OnComplete([handle, d] { *d += handle ? 1 : 0; });
    EXPECT_EQ(engine::AllocationCount() - before, 0u);
    Frames(10);
    EXPECT_EQ(done, 10);
    EXPECT_FLOAT_EQ(value, 1.f);
}

} // namespace
