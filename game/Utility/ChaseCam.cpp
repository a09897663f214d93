/*
 * Moves a camera once per frame in LateUpdate, in one of two ways. While shakeDuration is above
 * zero the camera jitters around the current mode's position; otherwise a spring carries it there
 * and it turns to its target. The spring velocities persist between frames, and Awake must run
 * before the rotation switches, which scale from the value it saves.
 */
#include "game/Utility/ChaseCam.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>

namespace Kestrun::Utility {

using engine::Vector3;

void ChaseCam::Reflect(engine::ClassBuilder<ChaseCam>& c) {
    c.Field("lookAt", &ChaseCam::lookAt)
        .Field("moveTo", &ChaseCam::moveTo)
        .Field("rollTo", &ChaseCam::rollTo)
        .Field("chaseTime", &ChaseCam::chaseTime).Min(0)
        .Field("shakeDuration", &ChaseCam::shakeDuration).Min(0)
        .Field("shakeAmount", &ChaseCam::shakeAmount)
        .Field("decreaseFactor", &ChaseCam::decreaseFactor)
        .Field("cameraMode", &ChaseCam::cameraMode);
}

// From rest at 0 toward 10 with smoothTime 0.5 and dt 0.1, omega is 4, x is 0.4 and e about 0.67,
// giving a result near 0.62 and a velocity near 10.7.
Vector3 ChaseCam::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                             float smoothTime, float dt) {
    // The floor keeps omega finite when chaseTime is 0.
    const float s = std::max(0.0001f, smoothTime);
    const float omega = 2.f / s;
    const float x = omega * dt;
    // Polynomial approximation of exp(-x), the decay over this step.
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    Vector3 result = target + (change + temp) * e;
    // A positive dot product means the step went past the target, so it lands there and drops its
    // velocity.
    if (glm::dot(target - current, result - target) > 0.f) {
        result = target;
        velocity = Vector3(0);
    }
    return result;
}

void ChaseCam::Awake() { chaseTimeReserve = chaseTime; }

void ChaseCam::SetCameraMode(int cMode) {
    if (cMode < static_cast<int>(moveTo.size())) cameraMode = cMode;
}

// Callers check the mode first; the index and the reference are used here unchecked.
Vector3 ChaseCam::ModeInOwnSpace() const {
    return transform()->InverseTransformPoint(moveTo[static_cast<size_t>(cameraMode)]->position());
}

void ChaseCam::Shake() {
    if (cameraMode < 0 || cameraMode >= static_cast<int>(moveTo.size()) || !moveTo[static_cast<size_t>(cameraMode)])
        return;
    // LateUpdate adds the mode's current own-space position back onto this offset.
    shakeMoveTo = transform()->localPosition() - ModeInOwnSpace();
    // A repeated call restarts the shake at 0.5 instead of adding to it.
    shakeDuration = 0.5f;
}

void ChaseCam::Finish() {
    if (cameraMode >= 0 && cameraMode < static_cast<int>(moveTo.size()))
        if (engine::Transform* t = moveTo[static_cast<size_t>(cameraMode)].get())
            t->SetLocalPosition(Vector3(-6, 0, 0));
}

// Scales from the saved value, so 0.5 becomes 2 however often this is called. Position damping
// slows along with the roll.
void ChaseCam::DisableRotation() { chaseTime = chaseTimeReserve * 4.f; }
void ChaseCam::EnableRotation() { chaseTime = chaseTimeReserve; }

void ChaseCam::LateUpdate() {
    const float dt = engine::Time::deltaTime;
    // An index out of range or an empty reference counts as no mode: the camera keeps its place
    // but can still turn to lookAt.
    const bool haveMode = cameraMode >= 0 && cameraMode < static_cast<int>(moveTo.size()) &&
                          moveTo[static_cast<size_t>(cameraMode)];
    if (shakeDuration > 0.f) {
        // Shaking needs a camera position to shake around; without one it just runs out.
        if (haveMode)
            transform()->SetLocalPosition(shakeMoveTo + ModeInOwnSpace() +
                                          engine::Random::insideUnitSphere() * shakeAmount);
        shakeDuration -= dt * decreaseFactor;
        // Neither the spring nor the look-at runs during a shake.
        return;
    }
    // The position moves first so that LookAt aims from the new place.
    if (haveMode)
        transform()->SetPosition(SmoothDamp(transform()->position(),
                                            moveTo[static_cast<size_t>(cameraMode)]->position(),
                                            mVelocity, chaseTime, dt));
    if (engine::Transform* target = lookAt.get()) {
        if (engine::Transform* roll = rollTo.get()) {
            const Vector3 up = SmoothDamp(transform()->up(), roll->up(), mRollVelocity, chaseTime, dt);
            transform()->LookAt(*target, up);
        } else {
            transform()->LookAt(*target);
        }
    }
}

BY_COMPONENT(ChaseCam)

} // namespace Kestrun::Utility
