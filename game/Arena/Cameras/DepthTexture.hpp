#pragma once
// DepthTexture: takes the camera of its own object when it first becomes active, for effects
// that read the scene's depth.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/core/Registry.hpp"

class DepthTexture : public engine::MonoBehaviour {
public:
    // The camera it set to render depth; null before Start or on an object without one.
    engine::Camera* camera() const { return cam.get(); }

    void Start() override;

    static void Reflect(engine::ClassBuilder<DepthTexture>&) {}

private:
    engine::Ref<engine::Camera> cam; // its own object's camera, taken at Start
};
