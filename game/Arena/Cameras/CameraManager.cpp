#include "game/Arena/Cameras/CameraManager.hpp"

#include "engine/core/Log.hpp"

void CameraManager::ActivateCamera(int index) {
    if (pinnedCamera >= 0) index = pinnedCamera;
    // Called on every physics step: skip the walk when the wanted camera is already the only
    // active one, so that nothing is re-enabled (and no blend restarts) step after step.
    const bool valid = index >= 0 && index < static_cast<int>(Vcams.size());
    if (!valid) {
        if (!m_warned)
            engine::Log::Error("CameraManager on \"" + gameObject()->name() + "\": no virtual camera " +
                               std::to_string(index) + " (Vcams holds " +
                               std::to_string(Vcams.size()) + ")");
        m_warned = true;
    }
    for (auto& cam : Vcams)
        if (cam && cam->activeSelf() && !(valid && cam == Vcams[index])) cam->SetActive(false);
    if (valid && Vcams[index] && !Vcams[index]->activeSelf()) Vcams[index]->SetActive(true);
}

BY_COMPONENT(CameraManager)
