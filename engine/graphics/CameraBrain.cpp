/*
 * Picks which virtual camera is shown and turns it into a pose for the camera on the same object.
 * ManualUpdate asks PickVirtualCamera for the winner, starts, advances or ends a blend, then
 * writes the result to the transform and to a Camera if there is one. m_shown keeps the last pose
 * written, and it is what the next blend starts from. The live list holds raw pointers, so each
 * brain removes itself when it dies or is destroyed.
 */
#include "engine/graphics/CameraBrain.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/CameraRig.hpp"

#include <algorithm>

namespace engine {

BY_COMPONENT(CameraBrain)

namespace {
std::vector<CameraBrain*>& LiveList() {
    static std::vector<CameraBrain*> list;
    return list;
}

// Smoothstep for EaseInOut: a t of 0.25 gives 0.0625 * 2.5 = 0.15625.
float Ease(CameraBlendStyle style, float t) {
    t = Mathf::Clamp01(t);
    if (style == CameraBlendStyle::EaseInOut) return t * t * (3.f - 2.f * t);
    return t;
}
} // namespace

void CameraBrain::Reflect(ClassBuilder<CameraBrain>& c) {
    c.Field("defaultBlend", &CameraBrain::defaultBlend).Field("blendStyle", &CameraBrain::blendStyle);
}

const std::vector<CameraBrain*>& CameraBrain::Live() { return LiveList(); }

// Takes a brain that is still live off the list; m_live makes this a no-op otherwise.
CameraBrain::~CameraBrain() { OnBecameDead(); }

void CameraBrain::OnBecameLive() {
    if (m_live) return;
    m_live = true;
    LiveList().push_back(this);
    if (Engine* e = Engine::TryGet()) e->System<CameraRig>();
}

void CameraBrain::OnBecameDead() {
    if (!m_live) return;
    m_live = false;
    std::erase(LiveList(), this);
}

VirtualCamera* CameraBrain::PickVirtualCamera() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : VirtualCamera::Live())
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationOrder() > best->activationOrder()))
            best = v;
    return best;
}

void CameraBrain::ManualUpdate(float dt) {
    VirtualCamera* best = PickVirtualCamera();
    if (best != m_active.get()) {
        // m_hadCamera stays set when no virtual camera is left, so a later one blends from the
        // last shown pose.
        if (best && m_hadCamera && blendStyle != CameraBlendStyle::Cut && defaultBlend > 0.f) {
            m_from = m_shown;
            m_elapsed = 0.f;
            m_blending = true;
        } else {
            m_blending = false;
        }
        m_active = best;
        if (best) m_hadCamera = true;
    } else if (m_blending) {
        m_elapsed += dt;
        if (m_elapsed >= defaultBlend) m_blending = false;
    }
    if (!best) return;
    // The division is reached only while blending, when defaultBlend is above m_elapsed.
    m_shown = m_blending ? CameraState::Lerp(m_from, best->state(), Ease(blendStyle, m_elapsed / defaultBlend))
                         : best->state();
    transform()->SetPositionAndRotation(m_shown.position, m_shown.rotation);
    if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = m_shown.fieldOfView;
}

} // namespace engine
