#include "game/Arena/Blocks/CollectableController.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/Arena/Blocks/CheckCubes.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Utility/Delayer.hpp"

#include <algorithm>

BY_COMPONENT(CollectableController)

using Kestrun::Utility::Delayer;

void CollectableController::Reflect(engine::ClassBuilder<CollectableController>& c) {
    c.Field("spawner", &CollectableController::spawner)
        .Field("spawnid", &CollectableController::spawnid)
        .Field("orange", &CollectableController::orange)
        .Field("green", &CollectableController::green)
        .Field("purple", &CollectableController::purple)
        .Field("blue", &CollectableController::blue);
}

void CollectableController::OnEnable() {
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->SetVelocity(engine::Vector3(0.f));
}

// The block's first activation; it runs once per block object, so a block coming back from its
// pool is not appended again (the match start adds the blocks active at that moment).
void CollectableController::Start() {
    if (spawner) {
        // At the top of the block's own scene, so that it goes with the level.
        auto* point = engine::GameObject::Create("CheckCubes");
        if (engine::SceneData* scene = gameObject()->scene())
            engine::SceneManager::MoveGameObjectToScene(point, engine::Scene(scene->handle));
        point->transform()->SetPositionAndRotation(transform()->position(),
                                                   engine::Quaternion(1, 0, 0, 0));
        point->AddComponent<CheckCubes>()->spawnid = spawnid;
        spawner = false;
    }
    if (SceneHolder* holder = SceneHolder::Instance())
        holder->Collectables.emplace_back(gameObject());
    m_registered = true;
    if (engine::Material* m = Mat())
        m->SetFloat("_ColorChange", 0.f);
}

void CollectableController::OnDisable() {
    ++m_lives;
    if (m_disableDelay != 0) {
        Delayer::CancelDelay(m_disableDelay);
        m_disableDelay = 0;
    }
    m_colorTween.Kill();
    if (SceneHolder* holder = SceneHolder::Instance()) {
        auto& list = holder->Collectables;
        auto it =
            std::find(list.begin(), list.end(), engine::Ref<engine::GameObject>(gameObject()));
        if (it != list.end()) list.erase(it); // the storage stays for the blocks to come
    }
    if (engine::Material* m = Mat())
        m->SetFloat("_ColorChange", 0.f);
}

void CollectableController::SetDisable() {
    if (m_disableDelay != 0)
        Delayer::CancelDelay(m_disableDelay);
    engine::Ref<engine::GameObject> self(gameObject());
    m_disableDelay = Delayer::Delay(2.f, [this, self] {
        if (!self)
            return;
        m_disableDelay = 0;
        self->SetActive(false);
    });
}

// The material side (Mat, ChangeColor, UpdateColor) is in CollectableControllerLook.cpp: the
// engine's physics and graphics headers cannot meet in one translation unit yet.
