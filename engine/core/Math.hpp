/*
 * Gives GLM's types engine names and adds direction constants, a colour and small scalar helpers,
 * all defined inline here. The rotation and vector functions declared at the end live in Math.cpp.
 * GLM_ENABLE_EXPERIMENTAL has to come before the GLM includes, because the gtx headers refuse to
 * compile without it.
 */
#pragma once
// Vector, quaternion and colour types of the engine, on GLM. Angles in degrees at the API
// (as the game's data is authored), radians inside GLM.

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
} // namespace Vec3

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    friend constexpr bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static Color Lerp(const Color& a, const Color& b, float t) {
        // Clamping t keeps the result between a and b: t = 1.5 gives b.
        t = std::clamp(t, 0.f, 1.f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Landing exactly on the target prevents overshoot: from 9 towards 10 by 3 gives 10, not 12.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// Rounds down for negatives too: -0.5 gives -1, where a plain cast would give 0.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }
// The tolerance grows with the larger magnitude but is at least 1e-5, which keeps values near zero
// comparable. At 1000 it is 0.001, so 1000 and 1000.0005 match; 1 and 1.0005 do not.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}
} // namespace Mathf

// Euler angles in degrees, applied Z, then X, then Y (the authoring convention of our data).
Quaternion QuatFromEuler(const Vector3& degrees);
Vector3 EulerFromQuat(const Quaternion& q);
Quaternion QuatLookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion QuatAngleAxis(float degrees, const Vector3& axis);

float Distance(const Vector3& a, const Vector3& b);
Vector3 Normalized(const Vector3& v); // zero stays zero
Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta);

} // namespace engine
