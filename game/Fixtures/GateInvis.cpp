/*
 * Fades a gate by rewriting the alpha of its material as the player enters and leaves the trigger.
 * Both trigger events pass through IsPlayer and end in ChangeINVS.
 */
#include "game/Fixtures/GateInvis.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "game/Arena/Characters/Player/PlayerController.hpp"

BY_COMPONENT(GateInvis)

namespace {
// The alpha of the gate while the player stands in it, and when it does not.
constexpr float kSeeThroughAlpha = 0.1f;
constexpr float kOpaqueAlpha = 1.f;
} // namespace

// Needs both the tag and a PlayerController on the collider's own object; the tag alone is not
// enough.
bool GateInvis::IsPlayer(engine::Collider& other) {
    return other.CompareTag("Unit") && other.GetComponent<PlayerController>() != nullptr;
}

void GateInvis::OnTriggerEnter(engine::Collider& other) {
    if (IsPlayer(other))
        ChangeINVS(kSeeThroughAlpha);
}

void GateInvis::OnTriggerExit(engine::Collider& other) {
    if (IsPlayer(other))
        ChangeINVS(kOpaqueAlpha);
}

void GateInvis::Start() {
    // Called for its side effect; the returned material is not needed here.
    if (engine::MeshRenderer* renderer = _material.get())
        renderer->material();
}

void GateInvis::ChangeINVS(float amount) {
    engine::Log::Info("change color alfa");
    engine::MeshRenderer* renderer = _material.get();
    if (!renderer)
        return;
    engine::Material* m = renderer->material();
    engine::Color c = m->GetColor("_BaseColor");
    c.a = amount;
    m->SetColor("_BaseColor", c);
}
