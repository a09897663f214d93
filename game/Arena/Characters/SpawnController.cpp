#include "game/Arena/Characters/SpawnController.hpp"

#include "engine/physics/Rigidbody.hpp"

namespace {
// How far below its starting height a character counts as fallen off the level.
constexpr float kFallenDepth = 6.f;
} // namespace

void SpawnController::Start() { m_start = transform()->position(); }

void SpawnController::Update() {
    if (transform()->position().y < m_start.y - kFallenDepth) ReturnToSpawn();
}

void SpawnController::ReturnToSpawn() {
    engine::GameObject* go = gameObject();
    const engine::Vector3 place = SpawnPos ? SpawnPos->position() : m_start;
    const bool wasActive = go->activeSelf();
    go->SetActive(false);
    transform()->SetPosition(place);
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(engine::Vector3(0));
        body->SetAngularVelocity(engine::Vector3(0));
    }
    go->SetActive(wasActive);
}

BY_COMPONENT(SpawnController)
