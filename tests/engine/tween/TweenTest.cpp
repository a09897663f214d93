// Tweens in a running engine: timing, easing, start values, loops, ending, targets, callbacks.

#include "TestSupport.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/tween/Tweens.hpp"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// GoogleTest builds a new fixture for each test, so `value` starts at 0 and `calls` empty there.
// Tests that loop over cases share one fixture and have to reset both by hand.
class TweenTest : public testing_support::EngineTest {
protected:
    // A float tween of `value` through a getter and a setter.
    Tween ToValue(float end, float duration) {
        // Both lambdas hold the fixture's `this`, so the tween reads and writes the live `value`.
        // A test can therefore change it from outside between frames and see what the tween makes
        // of that.
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    float value = 0;
    std::vector<std::string> calls;
};

// Values in mid-flight are sums of float frame times and need this tolerance. Final values are
// mostly compared without it, because a tween must land on its end value and not merely near it.
constexpr float kEps = 1e-4f;

TEST_F(TweenTest, ReachesEndAtItsDurationAndCompletesOnce) {
    int updates = 0;
    Tween t = ToValue(10, 1).SetEase(Ease::Linear).OnUpdate([&] { ++updates; }).OnComplete([&] {
        calls.push_back("complete");
    });
    Seconds(0.5);
    EXPECT_NEAR(value, 5, kEps);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(calls.empty());
    Seconds(0.5);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FALSE(t.IsActive());
    // A frame is 1/60 s, so the two half seconds give 30 + 30 steps.
    EXPECT_EQ(updates, 60); // one step a frame, the last one included
    Seconds(1);
    // The further second gives a finished tween 60 more frames in which a second "complete" would
    // show up.
    EXPECT_THAT(calls, ElementsAre("complete"));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    ToValue(10, 1);
    Seconds(0.5);
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, hence 7.5 of 10. A linear default would give
    // 5.
    EXPECT_NEAR(value, 7.5f, kEps);
}

TEST_F(TweenTest, EasingShapesTheValueBetweenStartAndEnd) {
    struct Case {
        Ease ease;
        float at0, atHalf, at1;
    };
    // Each tween runs from 2 to 10, a span of 8. InQuad at half time is 0.25, so 2 + 0.25 * 8 = 4.
    // OutBack is past 1 at that point, which is why its 10.70158 lies beyond the end value before
    // it settles back on 10.
    const Case cases[] = {
        {Ease::Linear, 2, 6, 10},          {Ease::OutQuad, 2, 8, 10},
        {Ease::InQuad, 2, 4, 10},          {Ease::InOutQuad, 2, 6, 10},
        {Ease::OutCubic, 2, 9, 10},        {Ease::OutBounce, 2, 8.125f, 10},
        {Ease::OutBack, 2, 10.70158f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        value = 2;
        Tween t = ToValue(10, 1).SetEase(c.ease);
        Frames(1);
        // The first frame already moves the value by one step from `at0`. For Linear that is 2 + 8
        // / 60, about 2.133.
        EXPECT_NEAR(value, c.at0 + (EaseValue(c.ease, 1 / 60.f)) * 8, kEps);
        // One frame of the first half is spent, so 29 remain until exactly 0.5 s.
        Seconds(0.5 - 1 / 60.0);
        EXPECT_NEAR(value, c.atHalf, kEps);
        Seconds(0.5);
        EXPECT_FLOAT_EQ(value, c.at1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, ReadsItsStartValueWhenItStarts) {
    ToValue(10, 1).SetEase(Ease::Linear);
    value = 4; // set after the tween was made, before its first step
    // The tween runs from 4 and not from 0, so halfway it is at 4 + 0.5 * 6 = 7. A start value
    // taken when the tween was made would give 5.
    Seconds(0.5);
    EXPECT_NEAR(value, 7, kEps);

    // With a delay the start value is read when the delay is over.
    Tweens::KillAll();
    // Reset only after the half-finished tween above has been killed, since that one would go on
    // writing `value` during the delay.
    value = 0;
    ToValue(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Seconds(0.25);
    EXPECT_EQ(value, 0); // waiting: untouched
    value = 6;
    // The first quarter second uses up the rest of the delay, the other half second is half the
    // duration. From the 6 set while waiting, that gives 6 + 0.5 * 4 = 8.
    Seconds(0.25 + 0.5);
    EXPECT_NEAR(value, 8, kEps);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
    Tween t = ToValue(10, 1).SetEase(Ease::Linear);
    t.OnComplete([&] { calls.push_back("complete"); }).OnKill([&] { calls.push_back("kill"); });
    Seconds(0.5);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    // Long enough for the tween to have ended if Kill had only paused it; the value must still be
    // the 5 it had when killed.
    Seconds(1);
    EXPECT_NEAR(value, 5, kEps);
    EXPECT_THAT(calls, ElementsAre("kill"));
    t.Kill(); // inert now: nothing more happens
    t.Complete();
    EXPECT_THAT(calls, ElementsAre("kill"));
}

TEST_F(TweenTest, KillWithCompleteAndCompleteJumpToTheEnd) {
    // Both ways of ending early must give the same result: the end value is written first, then
    // update, complete and kill are called in that order.
    for (bool viaComplete : {false, true}) {
        calls.clear();
        value = 0;
        Tween t = ToValue(10, 1)
                      .OnUpdate([&] { calls.push_back("update " + std::to_string(value)); })
                      .OnComplete([&] { calls.push_back("complete"); })
                      .OnKill([&] { calls.push_back("kill"); });
        Frames(1);
        // Drops the update of the ordinary first step, so that only the calls made by the jump are
        // compared.
        calls.clear();
        if (viaComplete)
            t.Complete();
        else
            t.Kill(true);
        EXPECT_EQ(value, 10);
        // std::to_string prints six decimals, so the text also shows that OnUpdate already sees
        // the end value.
        EXPECT_THAT(calls, ElementsAre("update 10.000000", "complete", "kill"));
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, CompleteBeforeTheFirstStepStillEndsAtTheEnd) {
    value = 3;
    // The value would run 3 to 10 and back to 3, so an even number of yoyo cycles ends at the
    // start; a third cycle would end at 10. The 5 s delay has not passed either, and Complete does
    // not wait for it.
    Tween t = ToValue(10, 1).SetLoops(2, LoopType::Yoyo).SetDelay(5);
    t.Complete();
    EXPECT_EQ(value, 3); // two yoyo cycles end where they began
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    struct Case {
        int loops;
        LoopType type;
        std::vector<std::pair<double, float>> expected; // (seconds since start, value)
        bool activeAfter;
    };
    // A cycle lasts 1 s. At 1.25 s Restart is a quarter into its second climb, at 2.5, while Yoyo
    // is a quarter of the way back down, at 7.5. With three yoyo cycles the last one climbs again
    // and ends at 10. A loop count of -1 never ends, so the tween is still active afterwards.
    const Case cases[] = {
        {2, LoopType::Restart, {{0.25, 2.5f}, {1.25, 2.5f}, {2.0, 10}}, false},
        {2, LoopType::Yoyo, {{0.25, 2.5f}, {1.25, 7.5f}, {1.5, 5}, {2.0, 0}}, false},
        {3, LoopType::Yoyo, {{2.5, 5}, {3.0, 10}}, false},
        {-1, LoopType::Yoyo, {{1.25, 7.5f}, {2.25, 2.5f}, {10.0, 0}}, true},
        {-1, LoopType::Restart, {{7.5, 5}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("loops " + std::to_string(c.loops) +
                     (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        // The endless tweens of earlier cases do not stop by themselves and would write the same
        // `value` as the new one.
        Tweens::KillAll();
        value = 0;
        Tween t = ToValue(10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        double now = 0;
        for (auto [at, expected] : c.expected) {
            // Times in the table count from the start of the tween, so only the difference to the
            // last check is run. The entries must be in ascending order.
            Seconds(at - now);
            now = at;
            EXPECT_NEAR(value, expected, kEps) << "at " << at << " s";
        }
        EXPECT_EQ(t.IsActive(), c.activeAfter);
    }
}

TEST_F(TweenTest, DestroyedTargetStopsWithoutCallbacks) {
    auto* go = GameObject::Create("block");
    auto* other = GameObject::Create("holder");
    Tween scale =
        Tweens::DOScale(go->transform(), 2.f, 1).OnUpdate([&] { calls.push_back("scale update"); });
    scale.OnComplete([&] { calls.push_back("scale complete"); }).OnKill([&] {
        calls.push_back("scale kill");
    });
    // This tween writes the fixture's `value` and never touches the transform; SetTarget alone
    // ties its life to `other`.
    Tween tied =
        ToValue(10, 1).SetTarget(other->transform()).OnKill([&] { calls.push_back("float kill"); });
    Frames(1);
    calls.clear();
    // `other` is gone at once, so its tween must not step again. `go` is only marked by Destroy
    // and gets one more step. `frozen` is read in between to catch a late write.
    DestroyImmediate(other);
    const float frozen = value;
    Destroy(go);
    Frames(1); // the object lives to the end of this frame, so the tween steps once more
    // Neither "scale kill" nor "float kill" is expected: losing the target ends a tween silently,
    // unlike a call to Kill.
    EXPECT_THAT(calls, ElementsAre("scale update"));
    calls.clear();
    // Longer than either duration, so a tween that had survived would complete and be noticed.
    Seconds(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(value, frozen);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(tied.IsActive());
}

TEST_F(TweenTest, TransformTweensMoveWorldOrLocalPositionAndScale) {
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    auto* a = GameObject::Create("a", parent);
    auto* b = GameObject::Create("b", parent);
    Tweens::DOMove(a->transform(), {0, 2, 0}, 0.5f);
    Tweens::DOLocalMove(b->transform(), {0, 2, 0}, 0.5f);
    Tweens::DOScale(b->transform(), Vector3(0.5f), 0.5f);
    a->transform()->SetLocalPosition({1, 0, 0}); // start values are read at the first step
    Seconds(0.25);
    // Local x 1 under a parent at x 10 is world x 11. DOMove goes from there to world 0, and
    // OutQuad has covered 0.75 of the way at half time: 11 - 8.25 = 2.75.
    EXPECT_NEAR(a->transform()->position().x, 11 - 0.75f * 11, kEps);
    Seconds(0.25);
    EXPECT_NEAR(glm::distance(a->transform()->position(), Vector3(0, 2, 0)), 0, kEps);
    // DOLocalMove ends at (0, 2, 0) relative to the parent, which is (10, 2, 0) in the world. The
    // scale tween on the same transform runs alongside without disturbing it.
    EXPECT_NEAR(glm::distance(b->transform()->position(), Vector3(10, 2, 0)), 0, kEps);
    EXPECT_EQ(b->transform()->localScale(), Vector3(0.5f));
}

TEST_F(TweenTest, VectorAndColorTweens) {
    // The lambdas refer to these locals, so they must outlive the tweens. Both tweens end within
    // the 1 s the test runs.
    Vector3 v{0};
    Color c = Color::Black();
    Tweens::To([&] { return v; }, [&](const Vector3& x) { v = x; }, Vector3(2, 4, 6), 1)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](const Color& x) { c = x; }, Color(1, 0.5f, 0, 0), 1)
        .SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_NEAR(glm::distance(v, Vector3(1, 2, 3)), 0, kEps);
    EXPECT_NEAR(c.r, 0.5f, kEps);
    EXPECT_NEAR(c.g, 0.25f, kEps);
    // Alpha is tweened like the other channels: black starts at 1 and the end colour has 0.
    EXPECT_NEAR(c.a, 0.5f, kEps);
    Seconds(0.5);
    EXPECT_EQ(c, Color(1, 0.5f, 0, 0));
}

TEST_F(TweenTest, FloatFromAGivenValue) {
    std::vector<float> seen;
    Tweens::Float(0, 1, 0.05f, [&](float x) { seen.push_back(x); }).SetEase(Ease::Linear);
    // 0.05 s is three frames, giving 1/3, 2/3 and 1. The two frames left over show that the setter
    // is not called after the end.
    Frames(5);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 1 / 3.f, kEps);
    EXPECT_EQ(seen.back(), 1.f);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    float other = 0;
    Tween b = Tweens::To([&] { return other; }, [&](float x) { other = x; }, 10, 1)
                  .OnComplete([&] { calls.push_back("b complete"); })
                  .OnKill([&] { calls.push_back("b kill"); });
    ToValue(1, 0.1f).OnComplete([&] {
        calls.push_back("a complete");
        // Kill calls OnKill before it returns, so "b kill" is logged from inside this callback,
        // directly after "a complete".
        b.Kill();
        // A chained tween: starts from the finished value, first steps next frame.
        ToValue(3, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
            calls.push_back("chain complete");
        });
    });
    Seconds(0.1);
    EXPECT_THAT(calls, ElementsAre("a complete", "b kill"));
    const float otherAtKill = other;
    // Exactly 1 also shows that the chained tween has not stepped in the frame that created it, as
    // its first linear step would have moved the value to about 1.33.
    EXPECT_EQ(value, 1);
    Seconds(0.1);
    EXPECT_THAT(calls, ElementsAre("a complete", "b kill", "chain complete"));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(other, otherAtKill);
    EXPECT_FALSE(b.IsActive());
}

TEST_F(TweenTest, CallbackMayKillOrCompleteItsOwnTween) {
    // Declared before it is assigned so that the callback can capture it by reference. The
    // callback first runs in Frames, when the handle has been filled in.
    Tween self;
    self = ToValue(10, 1).OnUpdate([&] {
        calls.push_back("update");
        self.Kill();
        self.OnUpdate([&] { calls.push_back("replaced"); }); // inert: ignored
    });
    self.OnKill([&] { calls.push_back("kill"); });
    // Killed in its first step, the tween must stay silent in the other two frames, and "kill" is
    // logged once.
    Frames(3);
    EXPECT_THAT(calls, ElementsAre("update", "kill"));

    calls.clear();
    Tween loop = ToValue(10, 1).SetLoops(-1);
    loop.OnUpdate([&] {
        calls.push_back("update");
        // Only the first update calls Complete. This relies on `calls` having been cleared above.
        if (calls.size() == 1)
            loop.Complete();
    });
    loop.OnComplete([&] { calls.push_back("complete"); });
    Frames(3);
    // The final value is set, but OnUpdate is not re-entered from inside itself.
    EXPECT_THAT(calls, ElementsAre("update", "complete"));
    EXPECT_EQ(value, 10); // an endless loop completes at the end of its current cycle
}

TEST_F(TweenTest, StaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    Tween old = ToValue(1, 0.05f);
    // Six frames for a tween of three, so `old` refers to nothing alive when `fresh` is made.
    Seconds(0.1); // ended and released
    float other = 0;
    Tween fresh = Tweens::To([&] { return other; }, [&](float x) { other = x; }, 10, 1);
    old.Kill();
    old.SetEase(Ease::InQuad);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_NE(old, fresh);
    Seconds(0.5);
    // Had SetEase on the old handle reached this tween, InQuad would give 2.5 here.
    EXPECT_NEAR(other, 7.5f, kEps); // still OutQuad
}

TEST_F(TweenTest, KillByTargetAndKillAll) {
    auto* go = GameObject::Create("box");
    Tween move = Tweens::DOMove(go->transform(), {1, 0, 0}, 1);
    Tween tied = ToValue(5, 1).SetTarget(go->transform());
    Tween loose = ToValue(5, 1);
    EXPECT_TRUE(Tweens::IsTweening(go));
    // Both match through the game object, although one targets its transform by itself and the
    // other only through SetTarget. `loose` has no target and stays.
    EXPECT_EQ(Tweens::Kill(go), 2); // its transform's tweens and those tied to its components
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(tied.IsActive());
    EXPECT_TRUE(loose.IsActive());
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    // Passing true completes what it kills. No frame has run in this test, so the 5 below comes
    // from that jump and not from stepping.
    EXPECT_EQ(Tweens::KillAll(true), 1);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TimeScaleAndUnscaledTime) {
    float unscaled = 0;
    ToValue(10, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return unscaled; }, [&](float x) { unscaled = x; }, 10, 1)
        .SetEase(Ease::Linear)
        .SetIgnoreTimeScale();
    // Half a second of frames is now 0.25 s of scaled time, hence 2.5 for the ordinary tween. The
    // one ignoring the scale gets the full half second and reaches 5.
    Time::timeScale = 0.5f;
    Seconds(0.5);
    EXPECT_NEAR(value, 2.5f, kEps);
    EXPECT_NEAR(unscaled, 5, kEps);
}

TEST_F(TweenTest, PauseHoldsTheTween) {
    Tween t = ToValue(10, 1).SetEase(Ease::Linear);
    Seconds(0.25);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // Enough time to finish the tween if the pause did not hold. After Play it goes on from 0.25
    // s, so another quarter second brings it to 5.
    Seconds(1);
    EXPECT_NEAR(value, 2.5f, kEps);
    t.Play();
    Seconds(0.25);
    EXPECT_NEAR(value, 5, kEps);
}

TEST_F(TweenTest, BadArgumentsLogAndGiveAnInertHandle) {
    Tween a = Tweens::DOScale(nullptr, 1.f, 1);
    Tween b = Tweens::To(
        nullptr, [](float) {}, 1, 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    // Calls on an inert handle do nothing and still return a handle, so a chain needs no check in
    // the middle.
    a.SetEase(Ease::Linear).Kill();
    EXPECT_TRUE(log.Contains("Tweens::DOScale: no transform"));
    EXPECT_TRUE(log.Contains("Tweens::To: empty getter or setter"));

    // A zero or negative duration ends at the first step.
    ToValue(4, -1);
    Frames(1);
    EXPECT_EQ(value, 4);
}

} // namespace
