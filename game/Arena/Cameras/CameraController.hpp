#pragma once
// CameraController: a plain follow camera. Each physics step it covers `smoothSpeed` of the
// way to the target's position + offset, then looks at the target.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

class CameraController : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> target;
    float smoothSpeed = 0.125f; // fraction of the remaining way per physics step, clamped to 0..1
    engine::Vector3 offset{0};  // world axes

    void FixedUpdate() override;

    static void Reflect(engine::ClassBuilder<CameraController>& c) {
        c.Field("target", &CameraController::target).Required()
            .Field("smoothSpeed", &CameraController::smoothSpeed).Range(0, 1)
            .Field("offset", &CameraController::offset);
    }
};
