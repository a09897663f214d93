#pragma once
// Spins its object about its own axes.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

namespace Kestrun::Utility {

class SimpleRotator : public engine::MonoBehaviour {
public:
    engine::Vector3 rotationSpeed{0.f, 0.f, 0.f}; // degrees per second about own x, y, z

    void Update() override;

    static void Reflect(engine::ClassBuilder<SimpleRotator>& c) {
        c.Field("rotationSpeed", &SimpleRotator::rotationSpeed);
    }
};

} // namespace Kestrun::Utility
