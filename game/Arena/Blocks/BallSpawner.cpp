#include "game/Arena/Blocks/BallSpawner.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/Arena/Match/AuthoringError.hpp"
#include "game/Managers/Hub/MainManager.hpp"
#include "game/Managers/Pool/PoolingManager.hpp"

BY_COMPONENT(BallSpawner)

using Kestrun::Managers::MainManager;

void BallSpawner::Start() {
    if (!refobj)
        AuthoringError(*this, "BallSpawner",
                       "field \"refobj\" is not set; blocks appear at the spawner");
    else
        HideMarker();
    Spawn();
}

void BallSpawner::Spawn() {
    if (CanSpawn()) {
        const engine::Transform* at = refobj ? refobj->transform() : transform();
        auto* pool = MainManager::Instance()->PoolingManager();
        if (engine::GameObject* block =
                pool ? pool->GetGameObjectById(referancePool, *at) : nullptr) {
            block->transform()->SetParent(nullptr);
            if (auto* body = block->GetComponent<engine::Rigidbody>())
                body->SetVelocity(engine::Vector3(0.f));
        }
    }
    Invoke("Spawn", 25.f, [this] { Spawn(); });
}

bool BallSpawner::CanSpawn() {
    for (engine::Collider* c : engine::Physics::OverlapSphere(transform()->position(), 0.35f))
        if (c->CompareTag("Rock"))
            return false;
    return true;
}
