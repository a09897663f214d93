/*
 * Converts between degree angles, directions, axes and quaternions, and measures or steps between
 * points. Each function depends on its arguments alone. A near-zero length is tested before
 * Normalized, MoveTowards or the forward of QuatLookRotation divides by it.
 */
#include "engine/core/Math.hpp"

#include <glm/gtx/euler_angles.hpp>

namespace engine {

Quaternion QuatFromEuler(const Vector3& d) {
    const Vector3 r = d * Mathf::Deg2Rad;
    // Z first, then X, then Y: q = qy * qx * qz
    Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vector3 EulerFromQuat(const Quaternion& q) {
    // Inverse of QuatFromEuler (Y * X * Z order).
    glm::mat4 m = glm::mat4_cast(glm::normalize(q));
    float x, y, z;
    glm::extractEulerAngleYXZ(m, y, x, z);
    Vector3 e = Vector3(x, y, z) * Mathf::Rad2Deg;
    // Wraps each angle to 0 or more and below 360, so -90 becomes 270. The second test catches a
    // tiny negative that rounds to exactly 360 once 360 is added.
    for (int i = 0; i < 3; ++i) {
        if (e[i] < 0) e[i] += 360.f;
        if (e[i] >= 360.f) e[i] -= 360.f;
    }
    return e;
}

Quaternion QuatLookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::length(forward) < 1e-6f) return Quaternion(1, 0, 0, 0);
    Vector3 f = glm::normalize(forward);
    Vector3 u = up;
    // An up nearly parallel to forward fixes no roll, so another is chosen: a forward of (0, 1, 0)
    // takes +Z, because +Y would be parallel again.
    if (std::fabs(glm::dot(f, glm::normalize(u))) > 0.9999f)
        u = std::fabs(f.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
    // glm::quatLookAt looks down -Z; our forward is +Z.
    return glm::normalize(glm::quatLookAtLH(f, u));
}

Quaternion QuatAngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * Mathf::Deg2Rad, glm::normalize(axis));
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

Vector3 Normalized(const Vector3& v) {
    float l = glm::length(v);
    return l > 1e-6f ? v / l : Vector3(0);
}

Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
    Vector3 d = target - cur;
    float l = glm::length(d);
    // Returns the target itself on arrival, so callers can compare for equality.
    if (l <= maxDelta || l < 1e-9f) return target;
    return cur + d / l * maxDelta;
}

} // namespace engine
