#pragma once
// ObjectPuller: a pull area with a dead zone. Every physics step each block ("Rock") inside its
// trigger volume that is farther than 0.7 from the area's own position is pulled towards
// `target` with a continuous force of `force`; nearer blocks are left alone, even when the
// target point lies elsewhere.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Registry.hpp"

class ObjectPuller : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> target;
    float force = 0.f;

    void OnTriggerStay(engine::Collider& other) override;

    static void Reflect(engine::ClassBuilder<ObjectPuller>& c) {
        c.Field("target", &ObjectPuller::target).Required()
            .Field("force", &ObjectPuller::force).Min(0);
    }
};
