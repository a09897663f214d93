// Frame phases: fixed steps, coroutines, invokes and async scene operations.

#include "TestSupport.hpp"
#include "engine/core/AllocationCounter.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/CoroutineScheduler.hpp"
#include "engine/core/SceneManager.hpp"

#include <gmock/gmock.h>

using namespace engine;

namespace {

class LoopTest : public testing_support::EngineTest {};

struct Stepper : MonoBehaviour {
    int fixed = 0, updates = 0;
    float fixedDelta = 0;
    void FixedUpdate() override {
        ++fixed;
        // Copied inside the hook because deltaTime holds the fixed step there, not the length of
        // the frame.
        fixedDelta = Time::deltaTime;
    }
    void Update() override { ++updates; }
};

TEST_F(LoopTest, FiftyFixedStepsPerSecondAtSixtyFrames) {
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    Frames(60);
    EXPECT_EQ(s->updates, 60);
    // Sixty frames of 1/60 s make one second, which holds 1 / 0.02 = 50 steps. Some frames
    // therefore run no fixed step.
    EXPECT_EQ(s->fixed, 50);
    EXPECT_FLOAT_EQ(s->fixedDelta, 0.02f);
    EXPECT_NEAR(Time::time, 1.0f, 1e-5);
    // A long frame runs several steps, bounded by the per-frame cap.
    engine->Frame(0.1);
    // 0.1 / 0.02 = 5 steps in one frame, on top of the 50 before.
    EXPECT_EQ(s->fixed, 55);
}

struct Waiter : MonoBehaviour {
    std::vector<float> resumedAt;
    std::vector<int> frames;
    Coroutine WaitThenRecord(float seconds) {
        co_await WaitForSeconds(seconds);
        resumedAt.push_back(Time::time);
        co_await WaitForNextFrame{};
        frames.push_back(Time::frameCount);
    }
    // Records before it waits, so the first entry is made inside StartCoroutine. It does not end
    // by itself and has to be stopped from outside.
    Coroutine Forever() {
        for (;;) {
            frames.push_back(Time::frameCount);
            co_await WaitForNextFrame{};
        }
    }
};

TEST_F(LoopTest, WaitForSecondsResumesInTheFirstFrameAtOrAfterItsTime) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    // Starting at 10 s and not at 0 lets the rounding of many summed frame times show. A wait of
    // 0.2 s is 12 frames: after 11 the clock is at about 10.183, after 12 at 10.2.
    Frames(600); // game time 10.0
    ASSERT_NEAR(Time::time, 10.0f, 1e-4);
    w->StartCoroutine(w->WaitThenRecord(0.2f));
    Frames(11);
    // front() is evaluated only if the check fails, and then the list has an element.
    EXPECT_TRUE(w->resumedAt.empty()) << "resumed early at " << w->resumedAt.front();
    Frames(1);
    ASSERT_EQ(w->resumedAt.size(), 1u);
    // The small allowance is for the float clock, which may land a hair below 10.2.
    EXPECT_GE(w->resumedAt[0] + 1e-5, 10.2f);
    EXPECT_LT(w->resumedAt[0], 10.2f + 1.f / 60.f);
    const int resumedFrame = Time::frameCount;
    Frames(1);
    EXPECT_THAT(w->frames, ::testing::ElementsAre(resumedFrame + 1));
}

TEST_F(LoopTest, RoutinesStopWithTheirObjectOrHandle) {
    GameObject* go = GameObject::Create("w");
    auto* w = go->AddComponent<Waiter>();
    CoroutineHandle h = w->StartCoroutine(w->Forever());
    EXPECT_EQ(w->frames.size(), 1u) << "runs up to the first wait inside StartCoroutine";
    Frames(3);
    // One entry from the start and one from each of the three frames.
    EXPECT_EQ(w->frames.size(), 4u);
    go->SetActive(false);
    Frames(3);
    go->SetActive(true);
    EXPECT_EQ(w->frames.size(), 4u) << "deactivation stops routines for good";
    w->StartCoroutine(w->Forever());
    h = w->StartCoroutine(w->Forever());
    // Of the two routines just started, h names the second. The first must go on running.
    w->StopCoroutine(h);
    Frames(1);
    // The four old entries, two made at once by the new starts, and one from the frame by the
    // routine that was not stopped: 7.
    EXPECT_EQ(w->frames.size(), 4u + 2 + 1);
    DestroyImmediate(go);
    Frames(2); // must not resume a routine of a destroyed object
    EXPECT_EQ(engine->coroutines().count(), 0u);
}

struct Blinker : MonoBehaviour {
    int ends = 0;
    Coroutine Blink(int frames) {
        // Blink(2) ends in the second frame after its start, so the three frames the test runs
        // leave one to spare.
        for (int i = 0; i < frames; ++i) co_await WaitForNextFrame{};
        ++ends;
    }
};

// A routine started again and again (a delay, a blink) takes its frame from the ones that ended
// before: once it has run, running it again allocates nothing.
TEST_F(LoopTest, ARoutineStartedAgainAllocatesNothing) {
    // Without a working counter the difference would be zero whatever happened, and the test would
    // prove nothing.
    if (!AllocationsCounted()) GTEST_SKIP() << "allocations are not counted here";
    auto* b = GameObject::Create("b")->AddComponent<Blinker>();
    // Four at once, as in the measured rounds, so the warm-up reaches the same number of live
    // routines.
    for (int i = 0; i < 4; ++i) b->StartCoroutine(b->Blink(2)); // the scheduler's lists grow here
    Frames(3);
    ASSERT_EQ(b->ends, 4);
    const uint64_t before = AllocationCount();
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 4; ++i) b->StartCoroutine(b->Blink(2));
        Frames(3);
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    // 4 + 200 = 204 finished routines show that the zero above was not reached by running none.
    EXPECT_EQ(b->ends, 4 + 50 * 4);
}

struct Invoker : MonoBehaviour {
    std::vector<float> times;
};

TEST_F(LoopTest, InvokeRepeatingCadenceAndCancel) {
    auto* inv = GameObject::Create("i")->AddComponent<Invoker>();
    inv->InvokeRepeating("Tick", 1.f, 0.5f, [inv] { inv->times.push_back(Time::time); });
    // Stores the time negated, so that its entry can be told from those of "Tick" in the shared
    // list.
    inv->Invoke("Once", 0.25f, [inv] { inv->times.push_back(-Time::time); });
    EXPECT_TRUE(inv->IsInvoking("Tick"));
    Seconds(2.2);
    // Within 2.2 s "Once" fires near 0.25 and "Tick" near 1.0, 1.5 and 2.0. The next tick would be
    // due at 2.5.
    ASSERT_EQ(inv->times.size(), 4u);
    EXPECT_NEAR(inv->times[0], -0.25f, 1.f / 60.f);
    for (int i = 1; i < 4; ++i) {
        const float due = 1.f + 0.5f * (i - 1);
        EXPECT_GE(inv->times[i] + 1e-5, due);
        EXPECT_LT(inv->times[i], due + 1.f / 60.f);
    }
    EXPECT_FALSE(inv->IsInvoking("Once"));
    inv->CancelInvoke("Tick");
    // Runs on to about 3.2 s, past the ticks at 2.5 and 3.0 that would have followed without the
    // cancel.
    Seconds(1);
    EXPECT_EQ(inv->times.size(), 4u);
}

struct Loader : MonoBehaviour {
    bool done = false;
    int doneFrame = 0;
    Coroutine Load() {
        AsyncOperationPtr op = SceneManager::LoadSceneAsync("Empty", LoadSceneMode::Additive);
        // Suspends until the operation is done, so the two fields below tell in which frame that
        // was seen.
        co_await op;
        done = true;
        doneFrame = Time::frameCount;
    }
};

TEST_F(LoopTest, AsyncLoadFinishesOnALaterFrame) {
    SceneManager::CreateScene("Main");
    auto op = SceneManager::LoadSceneAsync("Empty", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone()) << "never done inside the call";
    EXPECT_FALSE(SceneManager::GetSceneByName("Empty").IsValid());
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(SceneManager::GetSceneByName("Empty").isLoaded());
    EXPECT_EQ(SceneManager::sceneCount(), 2);

    auto* l = GameObject::Create("loader")->AddComponent<Loader>();
    const int start = Time::frameCount;
    l->StartCoroutine(l->Load());
    EXPECT_FALSE(l->done);
    Frames(1);
    EXPECT_TRUE(l->done);
    // The waiting routine goes on in the same frame in which the load finishes, not one later.
    EXPECT_EQ(l->doneFrame, start + 1);

    auto un = SceneManager::UnloadSceneAsync("Empty");
    EXPECT_FALSE(un->isDone());
    Frames(1);
    EXPECT_TRUE(un->isDone());
    // Main and two copies of Empty made three scenes. Unloading by name takes away one copy.
    EXPECT_EQ(SceneManager::sceneCount(), 2) << "one of the two additive copies is gone";
}

TEST_F(LoopTest, LoadSceneInsideAFrameTakesEffectAtItsEnd) {
    struct Switcher : MonoBehaviour {
        // Called while the objects of the current scene are being updated, so the switch has to
        // wait until that walk is over.
        void Update() override { SceneManager::LoadScene("Empty"); }
    };
    GameObject::Create("switcher")->AddComponent<Switcher>();
    engine->Frame();
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Empty");
    SceneManager::LoadScene("NoSuchScene");
    EXPECT_TRUE(log.Contains("\"NoSuchScene\" couldn't be loaded because it is not in the build"));
}

} // namespace

namespace {
struct LateSystem : engine::EngineSystem {
    int steps = 0;
    void FixedStep(float) override { ++steps; }
};
struct FirstSystem : engine::EngineSystem {
    // System<T>() makes the system the first time and returns the same one afterwards, so calling
    // it in each step is harmless.
    void FixedStep(float) override { Engine::Get().System<LateSystem>(); }
};

struct CountedSystem : engine::EngineSystem {};
struct OtherSystem : engine::EngineSystem {};

// FindSystem keeps its last answer per type: a system added since, a lookup of another type in
// between, and an engine ended and started again must each be seen.
TEST_F(LoopTest, FindSystemFollowsTheTable) {
    EXPECT_EQ(engine->FindSystem<CountedSystem>(), nullptr);
    EXPECT_EQ(engine->FindSystem<CountedSystem>(), nullptr); // the kept miss
    // The lookups above left a null answer behind, which must not outlive the creation of the
    // system.
    CountedSystem& made = engine->System<CountedSystem>();
    EXPECT_EQ(engine->FindSystem<CountedSystem>(), &made);
    EXPECT_EQ(engine->FindSystem<OtherSystem>(), nullptr);
    OtherSystem& other = engine->System<OtherSystem>();
    EXPECT_EQ(engine->FindSystem<CountedSystem>(), &made);
    EXPECT_EQ(engine->FindSystem<OtherSystem>(), &other);
    EXPECT_EQ(&engine->System<CountedSystem>(), &made); // found, not made again

    // Ended before the new engine is made. An answer kept from the old engine would now point at a
    // destroyed system.
    engine.reset();
    engine = std::make_unique<Engine>(EngineOptions{});
    EXPECT_EQ(engine->FindSystem<CountedSystem>(), nullptr);
    EXPECT_EQ(engine->FindSystem<OtherSystem>(), nullptr);
    CountedSystem& again = engine->System<CountedSystem>();
    EXPECT_EQ(engine->FindSystem<CountedSystem>(), &again);
}

TEST_F(LoopTest, ASystemMadeDuringAPhaseJoinsNextFrame) {
    engine->System<FirstSystem>();
    // One 1/60 s frame is shorter than the 0.02 s step and may hold none. Two frames, about 0.033
    // s, hold one.
    Frames(2); // FirstSystem's step makes LateSystem while the list is being walked
    auto* late = engine->FindSystem<LateSystem>();
    ASSERT_NE(late, nullptr);
    const int before = late->steps;
    Frames(3);
    // Three frames last 0.05 s, enough for a step. The exact number depends on the time left over
    // from before, so growth is all that is checked.
    EXPECT_GT(late->steps, before);
}
} // namespace
