#pragma once
// GrindPull: the grinder's pull volume. A "Rock" with a rigid body that enters it is caught,
// once however often it enters, and from then on every physics step its velocity is set to
//   step x magnetForce x (the puller's position - (the body's position + its centre of mass))
// with the local centre-of-mass offset added unrotated. The velocity is overwritten, so gravity
// and pushes do not build up on a caught body; it heads for the mouth and slows as it nears.
// Caught bodies stay caught for the level; one that is switched off is skipped meanwhile.

#include "engine/core/Registry.hpp"
#include "game/Utility/Singleton.hpp"

#include <vector>

namespace engine {
class Rigidbody;
}

class GrindPull : public RunnerBase::Utilities::Singleton<GrindPull> {
public:
    float magnetForce = 100.f; // per second: a caught body closes 1/(step x magnetForce) a step

    GrindPull();
    void OnTriggerEnter(engine::Collider& other) override;
    void FixedUpdate() override;
    // Does nothing: caught bodies are held for the level.
    void RemoveItem(engine::GameObject* go) {}

    const std::vector<engine::Ref<engine::Rigidbody>>& caughtRigidbodies() const { return m_caught; }

    static void Reflect(engine::ClassBuilder<GrindPull>& c) {
        c.Field("magnetForce", &GrindPull::magnetForce).Min(0);
    }

private:
    std::vector<engine::Ref<engine::Rigidbody>> m_caught; // in the order they were caught
};
