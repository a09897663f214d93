#pragma once
// The camera rig's frame work: after every LateUpdate, each live virtual camera moves toward
// its targets, then each camera brain places its camera. Created on first use by the virtual
// cameras and brains themselves.

#include "engine/core/Engine.hpp"

namespace engine {

class CameraRig : public EngineSystem {
public:
    void LateFrame() override;
    // After the other systems' late work (anything that moves objects late runs first).
    int Order() const override { return 100; }
};

} // namespace engine
