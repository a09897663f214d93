#include "game/Arena/Blocks/BallSpawner.hpp"

#include "engine/graphics/MeshRenderer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Managers/Pool/PoolingManager.hpp"

BY_COMPONENT(BallSpawner)

namespace {
constexpr float kSpawnPeriod = 25.f;   // seconds between two tries
constexpr float kClearRadius = 0.35f;  // a block this close to the spawner blocks a try
constexpr size_t kFoundReserve = 16;   // colliders a try finds, room kept
} // namespace

using Kestrun::Managers::MainManager;

void BallSpawner::Start() {
    m_found.reserve(kFoundReserve);
    if (refobj)
        HideMarker();
    Spawn();
}

void BallSpawner::Spawn() {
    if (CanSpawn()) {
        const engine::Transform* at = refobj ? refobj->transform() : transform();
        MainManager* hub = MainManager::Find();
        auto* pool = hub ? hub->PoolingManager() : nullptr;
        if (engine::GameObject* block =
                pool ? pool->GetGameObjectById(referancePool, *at) : nullptr) {
            block->transform()->SetParent(nullptr);
            if (auto* body = block->GetComponent<engine::Rigidbody>())
                body->SetVelocity(engine::Vector3(0.f));
        }
    }
    Invoke("Spawn", kSpawnPeriod, [this] { Spawn(); });
}

bool BallSpawner::CanSpawn() {
    engine::Physics::OverlapSphere(transform()->position(), kClearRadius, m_found);
    for (engine::Collider* c : m_found)
        if (c->CompareTag("Rock"))
            return false;
    return true;
}

// The placing aid: the reference object's mesh is shown only while authoring.
void BallSpawner::HideMarker() {
    if (auto* r = refobj ? refobj->GetComponent<engine::MeshRenderer>() : nullptr)
        r->SetEnabled(false);
}
