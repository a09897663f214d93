#pragma once
// DepthTexture: takes the camera of its own object when it first becomes active, for effects
// that read the scene's depth.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/core/Registry.hpp"

class DepthTexture : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Camera> cam;

    void Start() override;

    static void Reflect(engine::ClassBuilder<DepthTexture>&) {}
};
