/*
 * Keeps the list of live virtual cameras and computes the pose each one offers the rig. Becoming
 * live stamps an activation number, marks the camera fresh and takes the transform's present pose
 * as its state. UpdateState then moves the transform itself toward the targets and copies the
 * result into m_state, so the next update starts from where the last one ended.
 */
#include "engine/graphics/VirtualCamera.hpp"

#include "engine/core/Engine.hpp"
#include "engine/graphics/CameraRig.hpp"

#include <algorithm>

namespace engine {

BY_COMPONENT(VirtualCamera)

namespace {
std::vector<VirtualCamera*>& LiveList() {
    static std::vector<VirtualCamera*> list;
    return list;
}
uint64_t g_activationCounter = 0;

// The share of the remaining way covered in `dt` when `damping` seconds cover 99 % of it.
float DampFactor(float damping, float dt) {
    if (damping <= 0.f) return 1.f;
    // Exponential decay makes the result independent of frame rate: with 1 s damping, one 0.5 s
    // step covers about 90 % and a second leaves 1 %, the same as a single 1 s step.
    return 1.f - std::exp(-4.6f * dt / damping);
}
} // namespace

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.position + (b.position - a.position) * t, glm::slerp(a.rotation, b.rotation, t),
            a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

void VirtualCamera::Reflect(ClassBuilder<VirtualCamera>& c) {
    c.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Field("followDamping", &VirtualCamera::followDamping)
        .Field("lookAtDamping", &VirtualCamera::lookAtDamping)
        .Field("fieldOfView", &VirtualCamera::fieldOfView);
}

const std::vector<VirtualCamera*>& VirtualCamera::Live() { return LiveList(); }

VirtualCamera::~VirtualCamera() { OnBecameDead(); }

void VirtualCamera::OnBecameLive() {
    if (m_live) return;
    m_live = true;
    m_fresh = true;
    // Counting starts at 1, so 0 means the camera has never been live.
    m_activation = ++g_activationCounter;
    LiveList().push_back(this);
    m_state = {transform()->position(), transform()->rotation(), fieldOfView};
    // Asking for the system is enough here; the result is not used.
    if (Engine* e = Engine::TryGet()) e->System<CameraRig>();
}

void VirtualCamera::OnBecameDead() {
    if (!m_live) return;
    m_live = false;
    std::erase(LiveList(), this);
}

void VirtualCamera::UpdateState(float dt) {
    Transform* t = transform();
    const float followK = m_fresh ? 1.f : DampFactor(followDamping, dt);
    const float aimK = m_fresh ? 1.f : DampFactor(lookAtDamping, dt);
    if (Transform* f = follow.get()) {
        const Vector3 desired = f->position() + followOffset;
        const Vector3 p = t->position();
        t->SetPosition(p + (desired - p) * followK);
    }
    if (Transform* l = lookAt.get()) {
        // Measured after the follow step, so the aim fits the new position.
        const Vector3 dir = l->position() + lookAtOffset - t->position();
        // A target at the camera's own position gives no direction to look along, so the rotation
        // is kept.
        if (glm::length(dir) > 1e-5f) {
            const Quaternion desired = QuatLookRotation(dir);
            t->SetRotation(glm::slerp(t->rotation(), desired, aimK));
        }
    }
    m_fresh = false;
    m_state = {t->position(), t->rotation(), fieldOfView};
}

} // namespace engine
