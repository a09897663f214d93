/*
 * Evaluates piecewise-linear curves and converts them to and from JSON. Evaluation relies on
 * strictly rising key times, which the reader enforces before it builds a curve. Writing always
 * produces the list form, so a constant read from a single number comes back as one key at time 0.
 */
#include "engine/anim/AnimationCurve.hpp"

#include <cmath>

namespace engine {

float AnimationCurve::Evaluate(float time, float fallback) const {
    if (m_keys.empty()) return fallback;
    // NaN fails both end checks below, and with a single key the walk would then read past the
    // list.
    if (std::isnan(time)) time = 0.f;
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    // Few keys per curve: a linear walk beats a binary search here.
    size_t i = 1;
    while (m_keys[i].time < time) ++i;
    const Keyframe& a = m_keys[i - 1];
    const Keyframe& b = m_keys[i];
    // Rising times keep the divisor above zero. Between (0.5, 1.2) and (1, 1), time 0.75 gives u =
    // 0.5 and the value 1.1.
    const float u = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * u;
}

// v is assigned only on success, so a failed read leaves the old curve in place.
bool FieldCodec<AnimationCurve>::Read(AnimationCurve& v, const nlohmann::json& j, ReadContext& ctx) {
    if (j.is_number()) {
        v = AnimationCurve::Constant(j.get<float>());
        return true;
    }
    if (!j.is_array())
        return ctx.Fail("expected a curve ([[time, value], ...] or a number), got " + JsonTypeName(j));
    std::vector<Keyframe> keys;
    keys.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& k = j[i];
        const std::string where = "curve key " + std::to_string(i);
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
            return ctx.Fail(where + ": expected [time, value], got " + JsonTypeName(k));
        const Keyframe key{k[0].get<float>(), k[1].get<float>()};
        if (!std::isfinite(key.time) || !std::isfinite(key.value))
            return ctx.Fail(where + ": time and value must be finite numbers");
        if (!keys.empty() && key.time <= keys.back().time)
            return ctx.Fail(where + ": times must rise (" + std::to_string(key.time) + " after " +
                            std::to_string(keys.back().time) + ")");
        keys.push_back(key);
    }
    v = AnimationCurve(std::move(keys));
    return true;
}

nlohmann::json FieldCodec<AnimationCurve>::Write(const AnimationCurve& v, WriteContext&) {
    auto a = nlohmann::json::array();
    for (const auto& k : v.keys()) a.push_back({k.time, k.value});
    return a;
}

} // namespace engine
