#include "game/Arena/DepthTexture.hpp"

#include "engine/core/Log.hpp"

void DepthTexture::Start() {
    cam = GetComponent<engine::Camera>();
    if (!cam)
        engine::Log::Warning("DepthTexture on \"" + gameObject()->name() + "\": the object has no Camera");
    // Our renderer always keeps a depth buffer for the frame and offers no separate depth
    // texture to sample, so there is no mode to switch here; the camera is kept for effects.
}

BY_COMPONENT(DepthTexture)
