#include "engine/graphics/CameraRig.hpp"

#include "engine/core/Time.hpp"
#include "engine/graphics/CameraBrain.hpp"
#include "engine/graphics/VirtualCamera.hpp"

namespace engine {

void CameraRig::LateFrame() {
    const float dt = Time::deltaTime;
    // Copies: a virtual camera's update never changes the lists, but keep the walk safe anyway.
    // The copies are members so that their storage is kept from frame to frame.
    m_cams.assign(VirtualCamera::Live().begin(), VirtualCamera::Live().end());
    for (VirtualCamera* v : m_cams) v->UpdateState(dt);
    m_brains.assign(CameraBrain::Live().begin(), CameraBrain::Live().end());
    for (CameraBrain* b : m_brains) b->ManualUpdate(dt);
}

} // namespace engine
