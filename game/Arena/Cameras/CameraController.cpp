/*
 * Chases the target with exponential smoothing, moving first and then turning from the new
 * position.
 */
#include "game/Arena/Cameras/CameraController.hpp"

#include "engine/core/Math.hpp"

void CameraController::FixedUpdate() {
    engine::Transform* t = target.get();
    if (!t) return;
    const engine::Vector3 current = transform()->position();
    const engine::Vector3 desired = t->position() + offset;
    // With 0.125, a gap of 8 shrinks to 7, then 6.125.
    transform()->SetPosition(current + (desired - current) * engine::Mathf::Clamp01(smoothSpeed));
    transform()->LookAt(*t);
}

BY_COMPONENT(CameraController)
