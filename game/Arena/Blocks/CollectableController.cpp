#include "game/Arena/Blocks/CollectableController.hpp"

#include "engine/graphics/MeshRenderer.hpp"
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
    if (SceneHolder* holder = SceneHolder::Find())
        holder->AddCollectable(gameObject());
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
    if (SceneHolder* holder = SceneHolder::Find())
        holder->RemoveCollectable(gameObject());
    if (engine::Material* m = Mat())
        m->SetFloat("_ColorChange", 0.f);
}

void CollectableController::SetDisable() {
    if (m_disableDelay != 0)
        Delayer::CancelDelay(m_disableDelay);
    // One handle in the capture keeps the action in the function's own storage (no heap).
    engine::Ref<CollectableController> self(this);
    m_disableDelay = Delayer::Delay(2.f, [self] {
        CollectableController* me = self.get();
        if (!me)
            return;
        me->m_disableDelay = 0;
        me->gameObject()->SetActive(false);
    });
}

// ---- the material: its own instance of the block's material and the blend toward a team
// colour through "_ColorChange" and "_SecondColor" ----

engine::Material* CollectableController::Mat() {
    if (!mat)
        if (auto* r = GetComponent<engine::Renderer>())
            mat = r->material();
    return mat;
}

void CollectableController::ChangeColor(ColorType type) {
    engine::Material* m = Mat();
    if (!m)
        return;
    switch (type) {
    case ColorType::Orange:
        m->SetColor("_SecondColor", orange);
        break;
    case ColorType::Purple:
        m->SetColor("_SecondColor", purple);
        break;
    case ColorType::Green:
        m->SetColor("_SecondColor", green);
        break;
    case ColorType::Blue:
        m->SetColor("_SecondColor", blue);
        break;
    }
    const float a = m->GetFloat("_ColorChange");
    if (a >= 1.f)
        return; // already fully blended: the new colour shows at once
    m_colorTween.Kill();
    m_colorTween = engine::Tweens::To([m] { return m->GetFloat("_ColorChange"); },
                                      [this](float v) { UpdateColor(v); }, 1.f, 0.7f)
                       .SetTarget(this);
}

void CollectableController::UpdateColor(float a) {
    if (engine::Material* m = Mat())
        m->SetFloat("_ColorChange", a);
}
