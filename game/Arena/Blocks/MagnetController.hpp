#pragma once
// MagnetController: a pull area without counting. Every physics step each block ("Rock")
// inside its trigger volume is pulled towards `pullpos` with a continuous force of `force`.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Registry.hpp"

class MagnetController : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> pullpos;
    float force = 0.f;

    void OnTriggerStay(engine::Collider& other) override;

    static void Reflect(engine::ClassBuilder<MagnetController>& c) {
        c.Field("pullpos", &MagnetController::pullpos).Required()
            .Field("force", &MagnetController::force).Min(0);
    }
};
