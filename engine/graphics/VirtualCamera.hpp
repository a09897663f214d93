#pragma once
// VirtualCamera: one shot the camera rig can show. The rig's CameraBrain on the main camera
// takes the pose of whichever virtual camera is live (active and enabled) with the highest
// priority; among equals the one that became live last wins, so activating a virtual camera
// object is how game code switches shots.
//
// Without targets a virtual camera shows its own transform as it is (game code may move it).
// With `follow` it places itself at the target's position + followOffset (world axes); with
// `lookAt` it turns toward the target's position + lookAtOffset. Damping (seconds to cover
// most of the way, 0 = rigid) smooths either; a virtual camera that has just become live
// starts exactly on its targets.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Registry.hpp"

#include <cstdint>
#include <vector>

namespace engine {

// A camera pose the rig blends between.
struct CameraState {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60.f;
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

class VirtualCamera : public Behaviour {
public:
    ~VirtualCamera() override;

    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset{0};
    Vector3 lookAtOffset{0};
    float followDamping = 0.f; // seconds
    float lookAtDamping = 0.f; // seconds
    float fieldOfView = 60.f;  // vertical, degrees

    // The pose computed by the last UpdateState (its transform's pose before the first).
    const CameraState& state() const { return m_state; }
    // Moves toward the targets by `dt` seconds and refreshes state(). The camera rig calls it
    // once a frame, after LateUpdate, for every live virtual camera.
    void UpdateState(float dt);
    // Increases each time a virtual camera becomes live (ties in priority go to the latest).
    uint64_t activationOrder() const { return m_activation; }

    // Live virtual cameras, in the order they became live.
    static const std::vector<VirtualCamera*>& Live();

    static void Reflect(ClassBuilder<VirtualCamera>& c);

protected:
    void OnBecameLive() override;
    void OnBecameDead() override;

private:
    CameraState m_state;
    uint64_t m_activation = 0;
    bool m_live = false;
    bool m_fresh = true; // snap onto the targets on the next update
};

} // namespace engine
