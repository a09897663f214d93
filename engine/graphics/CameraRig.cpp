#include "engine/graphics/CameraRig.hpp"

#include "engine/core/Time.hpp"
#include "engine/graphics/CameraBrain.hpp"
#include "engine/graphics/VirtualCamera.hpp"

namespace engine {

void CameraRig::LateFrame() {
    const float dt = Time::deltaTime;
    // Copies: a virtual camera's update never changes the lists, but keep the walk safe anyway.
    const auto cams = VirtualCamera::Live();
    for (VirtualCamera* v : cams) v->UpdateState(dt);
    const auto brains = CameraBrain::Live();
    for (CameraBrain* b : brains) b->ManualUpdate(dt);
}

} // namespace engine
