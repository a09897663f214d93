#pragma once
// The camera rig's frame work: after every LateUpdate, each live virtual camera moves toward
// its targets, then each camera brain places its camera. Created on first use by the virtual
// cameras and brains themselves.

#include "engine/core/Engine.hpp"

#include <vector>

namespace engine {

class CameraBrain;
class VirtualCamera;

class CameraRig : public EngineSystem {
public:
    void LateFrame() override;
    // After the other systems' late work (anything that moves objects late runs first).
    int Order() const override { return 100; }

private:
    std::vector<VirtualCamera*> m_cams; // LateFrame's copy of VirtualCamera::Live()
    std::vector<CameraBrain*> m_brains; // LateFrame's copy of CameraBrain::Live()
};

} // namespace engine
