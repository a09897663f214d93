#pragma once
// A random push for rigid bodies. Written over any body with AddForce(Vector3) (the engine's
// Rigidbody; its default force mode is continuous force).

#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"

namespace Kestrun::Extensions {

class RigidbodyExtension {
public:
    // Adds a force whose x, y and z are drawn in that order, each a magnitude between the
    // bounds with a sign of its own.
    template <class Body> static void RandomDash(Body& rigidbody, float minForce, float maxForce) {
        const float x = GetRandomValue(minForce, maxForce);
        const float y = GetRandomValue(minForce, maxForce);
        const float z = GetRandomValue(minForce, maxForce);
        rigidbody.AddForce(engine::Vector3(x, y, z));
    }

private:
    static float GetRandomValue(float minForce, float maxForce) {
        const float magnitude = engine::Random::Range(minForce, maxForce);
        return engine::Random::Range(0, 2) == 0 ? -magnitude : magnitude;
    }
};

} // namespace Kestrun::Extensions
