// Easing curves: end points of every curve, and known values in between.

#include "engine/tween/Ease.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks EaseValue, which maps a time to eased progress, in three ways. The curves listed here go
// through the end-point test, so one left out of the list is not covered there. A table of known
// values then pins the shape of selected curves, and a fine sweep bounds the bounce.
constexpr Ease kAll[] = {
    Ease::Linear,     Ease::InSine,       Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
    Ease::InQuart,    Ease::OutQuart,     Ease::InOutQuart, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,  Ease::InBack,       Ease::OutBack,    Ease::InOutBack, Ease::InElastic,
    Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,   Ease::OutBounce, Ease::InOutBounce,
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsTime) {
    for (Ease e : kAll) {
        SCOPED_TRACE(EaseName(e));
        EXPECT_NEAR(EaseValue(e, 0.f), 0.f, 1e-6f);
        EXPECT_NEAR(EaseValue(e, 1.f), 1.f, 1e-6f);
        EXPECT_NEAR(EaseValue(e, -0.5f), 0.f, 1e-6f);
        EXPECT_NEAR(EaseValue(e, 1.5f), 1.f, 1e-6f);
    }
}

TEST(EaseTest, ValuesInBetween) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The values follow from the usual formulas. OutQuad mirrors InQuad: at 0.25 it is 1 - 0.75 *
    // 0.75 = 0.4375. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. InBounce at 0.5 is 1 - 0.765625
    // = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        // Back overshoots by about 10%: below 0 early for In, above 1 for Out.
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        // The bounce lands on 1 at the end of each arc and peaks in between.
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1.f / 2.75f, 1.f},
        {Ease::OutBounce, 2.f / 2.75f, 1.f},
        {Ease::OutBounce, 1.5f / 2.75f, 0.75f},
        {Ease::OutBounce, 2.625f / 2.75f, 0.984375f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::OutElastic, 0.1f, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        // The tolerance leaves room for float rounding and for expected values written as rounded
        // decimals.
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, OutBounceNeverPassesTheEnd) {
    // Samples 0 to 1 inclusive in steps of 0.001. The curve touches 1 where its arcs meet, so the
    // limit needs a little slack for rounding.
    for (int i = 0; i <= 1000; ++i)
        EXPECT_LE(EaseValue(Ease::OutBounce, i / 1000.f), 1.f + 1e-6f);
}

} // namespace
