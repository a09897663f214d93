#pragma once

#include "engine/core/Math.hpp"
#include "game/Managers/Events/EventArgs.hpp"

namespace Kestrun::Managers::Events {

// A pointer position. Pointer input reuses one instance for its per-frame stationary notice.
class Vector3Args : public EventArgs {
public:
    Vector3Args() = default;
    explicit Vector3Args(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}
    Vector3Args(float x, float y, float z) : x(x), y(y), z(z) {}

    void FromVector(const engine::Vector3& v) {
        x = v.x;
        y = v.y;
        z = v.z;
    }
    // Zeroes the components; the last ToVector result is kept.
    void Reset() { x = y = z = 0.f; }
    const engine::Vector3& ToVector() {
        toVector3 = engine::Vector3(x, y, z);
        return toVector3;
    }

    float x = 0.f, y = 0.f, z = 0.f;

private:
    engine::Vector3 toVector3{0.f, 0.f, 0.f};
};

} // namespace Kestrun::Managers::Events
