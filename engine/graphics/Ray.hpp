#pragma once
// A half-line: an origin and a unit direction.

#include "engine/core/Math.hpp"

namespace engine {

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};
    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Normalized(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
