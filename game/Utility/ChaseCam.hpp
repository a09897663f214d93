#pragma once
// ChaseCam: a chase camera that glides between preset positions (one per camera mode) with a
// critically damped spring, keeps looking at a target, can roll with a reference object and
// can shake. It works in LateUpdate, after everything it follows has moved.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

#include <vector>

namespace Kestrun::Utility {

class ChaseCam : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> lookAt;              // optional
    std::vector<engine::Ref<engine::Transform>> moveTo; // camera positions, one per mode
    engine::Ref<engine::Transform> rollTo;              // optional: the up axis to roll with
    float chaseTime = 0.5f;      // smooth time of position and roll, seconds
    float shakeDuration = 0.5f;  // remaining shake; a new camera shakes for its first 0.5 s
    float shakeAmount = 0.7f;    // radius of the random shake offset
    float decreaseFactor = 1.f;  // shake units spent per second
    engine::Vector3 shakeMoveTo{0};
    engine::Vector3 mVelocity{0};
    engine::Vector3 mRollVelocity{0};
    int cameraMode = 0;
    float chaseTimeReserve = 0.f; // chaseTime as it was at creation

    // Ignored when cMode is not below the number of moveTo entries.
    void SetCameraMode(int cMode);
    void Shake();
    // Puts the current mode's position 6 units along its parent's -x.
    void Finish();
    void DisableRotation();
    void EnableRotation();

    // One step of the spring from `current` toward `target` over `dt` seconds with smooth time
    // `smoothTime`; `velocity` is the spring's state. Never overshoots the target.
    static engine::Vector3 SmoothDamp(const engine::Vector3& current, const engine::Vector3& target,
                                      engine::Vector3& velocity, float smoothTime, float dt);

    void Awake() override;
    void LateUpdate() override;

    static void Reflect(engine::ClassBuilder<ChaseCam>& c);

private:
    engine::Vector3 ModeInOwnSpace() const;
};

} // namespace Kestrun::Utility
