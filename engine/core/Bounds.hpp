#pragma once
// An axis-aligned box, shared by physics (collider bounds) and graphics (mesh bounds).

#include "engine/core/Math.hpp"

namespace engine {

struct Bounds {
    Vector3 center{0};
    Vector3 extents{0}; // half the size
    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& p) const {
        const Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // The box around this one after a transform.
    Bounds Transformed(const Matrix4x4& m) const {
        const Vector3 c = Vector3(m * Vector4(center, 1.f));
        Vector3 e(0);
        for (int col = 0; col < 3; ++col)
            e += glm::abs(Vector3(m[col])) * extents[col];
        return {c, e};
    }
};

} // namespace engine
