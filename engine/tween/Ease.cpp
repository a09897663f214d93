/*
 * Computes easing curves as closed formulas of a clamped time, with one switch for values and one
 * for names. Out curves mirror their In partners in both time and value, and InOut curves join two
 * half-size pieces that meet at 0.5 when t is 0.5. Nothing is stored between calls, so equal input
 * gives equal output.
 */
#include "engine/tween/Ease.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Overshoot of the Back curves: about 10% past the end value.
constexpr float kBack = 1.70158f;
// InOutBack halves each piece, which would halve the overshoot too; the larger constant brings it
// back to about 10% of the full range.
constexpr float kBackInOut = kBack * 1.525f;
// An angular factor rather than a length of time: multiplied by 10t it gives one oscillation per
// 0.3 of t.
constexpr float kElasticPeriod = 2.f * kPi / 3.f;
// Multiplied by 20t, this gives one oscillation per 0.225 of t.
constexpr float kElasticPeriodInOut = 2.f * kPi / 4.5f;

// n is d squared, so the first arc is (2.75t)^2 and reaches 1 exactly at t = 1/d. Each later arc
// is shifted to its own centre and raised so that it meets its neighbours at 1.
float OutBounce(float t) {
    // Four parabolic arcs of decreasing height, the last one landing at t = 1.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d)
        return n * t * t;
    if (t < 2.f / d) {
        // Centred midway between 1/d and 2/d: at either edge the offset is 0.5/d, giving 0.25 +
        // 0.75 = 1, and the low point is 0.75.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    // At t = 1 the offset is 0.125/d, so the result is 0.015625 + 0.984375 = 1.
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace

float EaseValue(Ease ease, float t) {
    // Keeps a late frame's t above 1 from running a polynomial past its end value.
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutQuad:
        // The second half is the first one turned about the midpoint: t = 0.75 gives 1 - 0.5^2 / 2
        // = 0.875.
        return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.f - std::pow(1.f - t, 3.f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.f - std::pow(1.f - t, 4.f);
    case Ease::InOutQuart:
        return t < 0.5f ? 8.f * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 4.f) / 2.f;
    // The exponential curves are pinned at their ends: 2^-10 is not quite 0.
    case Ease::InExpo:
        return t <= 0.f ? 0.f : t >= 1.f ? 1.f : std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo:
        return t <= 0.f ? 0.f : t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
        if (t <= 0.f || t >= 1.f)
            return t;
        return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f
                        : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
    case Ease::InBack:
        // The squared term wins early on, so the curve dips to about -0.1 near t = 0.42 before
        // rising to 1.
        return (kBack + 1.f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        // Measured back from the end: u = -1 at the start cancels the terms to 0, and u = 0 leaves
        // exactly 1.
        const float u = t - 1.f;
        return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
        return t < 0.5f
                   ? (std::pow(2.f * t, 2.f) * ((kBackInOut + 1.f) * 2.f * t - kBackInOut)) / 2.f
                   : (std::pow(2.f * t - 2.f, 2.f) *
                          ((kBackInOut + 1.f) * (t * 2.f - 2.f) + kBackInOut) +
                      2.f) /
                         2.f;
    case Ease::InElastic:
        // The ends are returned as they are because the decaying sine is still about 0.0005 off at
        // t = 0.
        if (t <= 0.f || t >= 1.f)
            return t;
        return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * kElasticPeriod);
    case Ease::OutElastic:
        if (t <= 0.f || t >= 1.f)
            return t;
        return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * kElasticPeriod) + 1.f;
    case Ease::InOutElastic:
        if (t <= 0.f || t >= 1.f)
            return t;
        // Both halves give 0.5 at the midpoint, where the power is 1 and the sine is -1.
        return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) *
                            std::sin((20.f * t - 11.125f) * kElasticPeriodInOut)) /
                              2.f
                        : (std::pow(2.f, -20.f * t + 10.f) *
                           std::sin((20.f * t - 11.125f) * kElasticPeriodInOut)) /
                                  2.f +
                              1.f;
    case Ease::InBounce:
        // OutBounce with time and value both reversed, so the small bounces come first.
        return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // Each half runs a whole bounce at double speed and half height: t = 0.25 takes
        // OutBounce(0.5) = 0.765625 and gives about 0.117.
        return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f
                        : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

// Returns string literals, so callers need not free or copy them. A new enumerator needs a case
// here and in EaseValue; otherwise it is named "?" and eases linearly.
const char* EaseName(Ease ease) {
    switch (ease) {
    case Ease::Linear:
        return "Linear";
    case Ease::InSine:
        return "InSine";
    case Ease::OutSine:
        return "OutSine";
    case Ease::InOutSine:
        return "InOutSine";
    case Ease::InQuad:
        return "InQuad";
    case Ease::OutQuad:
        return "OutQuad";
    case Ease::InOutQuad:
        return "InOutQuad";
    case Ease::InCubic:
        return "InCubic";
    case Ease::OutCubic:
        return "OutCubic";
    case Ease::InOutCubic:
        return "InOutCubic";
    case Ease::InQuart:
        return "InQuart";
    case Ease::OutQuart:
        return "OutQuart";
    case Ease::InOutQuart:
        return "InOutQuart";
    case Ease::InExpo:
        return "InExpo";
    case Ease::OutExpo:
        return "OutExpo";
    case Ease::InOutExpo:
        return "InOutExpo";
    case Ease::InBack:
        return "InBack";
    case Ease::OutBack:
        return "OutBack";
    case Ease::InOutBack:
        return "InOutBack";
    case Ease::InElastic:
        return "InElastic";
    case Ease::OutElastic:
        return "OutElastic";
    case Ease::InOutElastic:
        return "InOutElastic";
    case Ease::InBounce:
        return "InBounce";
    case Ease::OutBounce:
        return "OutBounce";
    case Ease::InOutBounce:
        return "InOutBounce";
    }
    return "?";
}

} // namespace engine
