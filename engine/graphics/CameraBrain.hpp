#pragma once
// CameraBrain: put on the main camera; each frame (after LateUpdate) it gives its camera the
// pose and field of view of the live virtual camera with the highest priority (ties: the one
// that became live last). When that virtual camera changes, the brain blends from the pose it
// showed last to the new one over `defaultBlend` seconds of game time; a change during a blend
// starts the next blend from wherever the camera is. The first virtual camera it sees is cut
// to. With no live virtual camera the camera is left where it is.

#include "engine/core/Component.hpp"
#include "engine/graphics/VirtualCamera.hpp"

namespace engine {

enum class CameraBlendStyle { Cut, EaseInOut, Linear };
BY_ENUM_NAMES(CameraBlendStyle, "Cut", "EaseInOut", "Linear")

class CameraBrain : public Behaviour {
public:
    ~CameraBrain() override;

    float defaultBlend = 0.5f; // seconds
    CameraBlendStyle blendStyle = CameraBlendStyle::EaseInOut;

    // The virtual camera being shown (the one blended toward, during a blend).
    VirtualCamera* activeVirtualCamera() const { return m_active.get(); }
    bool isBlending() const { return m_blending; }

    // Picks the virtual camera and places the camera; the camera rig calls it each frame.
    void ManualUpdate(float dt);

    // The brain that the rig drives, in the order they became live.
    static const std::vector<CameraBrain*>& Live();
    static VirtualCamera* PickVirtualCamera();

    static void Reflect(ClassBuilder<CameraBrain>& c);

protected:
    void OnBecameLive() override;
    void OnBecameDead() override;

private:
    Ref<VirtualCamera> m_active;
    bool m_hadCamera = false;
    bool m_blending = false;
    float m_elapsed = 0.f;
    CameraState m_from;
    CameraState m_shown;
    bool m_live = false;
};

} // namespace engine
