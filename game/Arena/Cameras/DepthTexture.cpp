/*
 * Asks the object's own camera for a depth texture once, at start.
 */
#include "game/Arena/Cameras/DepthTexture.hpp"

#include "engine/core/Log.hpp"

void DepthTexture::Start() {
    cam = GetComponent<engine::Camera>();
    if (!cam) {
        engine::Log::Warning("DepthTexture on \"" + gameObject()->name() + "\": the object has no Camera");
        // cam stays null here, and camera() returns that to callers.
        return;
    }
    cam->depthTextureMode = engine::DepthTextureMode::Depth;
}

BY_COMPONENT(DepthTexture)
