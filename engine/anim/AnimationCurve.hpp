#pragma once
// A piecewise-linear curve of (time, value) keys, the shape every animator visual is made of.
//
// In files a curve is a list of [time, value] pairs with rising times, e.g.
//   [[0, 1], [0.5, 1.2], [1, 1]]
// or a single number for a constant. Outside its first and last key a curve holds the end value.

#include "engine/core/Codecs.hpp"

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {}
    static AnimationCurve Constant(float value) { return AnimationCurve({{0.f, value}}); }
    static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
        return AnimationCurve({{t0, v0}, {t1, v1}});
    }

    // `fallback` when the curve has no keys.
    float Evaluate(float time, float fallback = 0.f) const;
    bool empty() const { return m_keys.empty(); }
    const std::vector<Keyframe>& keys() const { return m_keys; }

private:
    std::vector<Keyframe> m_keys; // times strictly rising
};

template <>
struct FieldCodec<AnimationCurve> {
    static bool Read(AnimationCurve& v, const nlohmann::json& j, ReadContext& ctx);
    static nlohmann::json Write(const AnimationCurve& v, WriteContext& ctx);
};

} // namespace engine
