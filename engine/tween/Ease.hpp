#pragma once
// Easing curves: map a tween's normalised time t in [0, 1] to its progress. Every curve gives 0
// at t = 0 and 1 at t = 1; the Back and Elastic curves overshoot in between.

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad, // the default of every tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress of `ease` at normalised time t; t is clamped to [0, 1].
float EaseValue(Ease ease, float t);

// The curve's name as written in code ("OutBounce"), for logs and test names.
const char* EaseName(Ease ease);

} // namespace engine
