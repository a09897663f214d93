#pragma once
// CameraManager: switches between the level's virtual cameras. The camera rig shows whichever
// of them is active, so switching is activating one object and deactivating the others.

#include "engine/core/Registry.hpp"
#include "game/Utility/Singleton.hpp"

#include <vector>

class CameraManager : public RunnerBase::Utilities::Singleton<CameraManager> {
public:
    // The virtual camera objects; the player's movement uses indices 0 to 3 (at rest in a base,
    // moving in a base, at rest outside, moving outside).
    std::vector<engine::Ref<engine::GameObject>> Vcams;
    int activecam = 0; // kept for authoring; nothing reads it
    // When 0 or more, every request shows this camera instead (the app's --camera, for
    // screenshots of one shot); -1 in play.
    static inline int pinnedCamera = -1;

    // Deactivates every entry in order, then activates Vcams[index]. An index outside Vcams is
    // an authoring fault: it is logged once and nothing is activated.
    void ActivateCamera(int index);

    static void Reflect(engine::ClassBuilder<CameraManager>& c) {
        c.Field("Vcams", &CameraManager::Vcams).Field("activecam", &CameraManager::activecam);
    }

private:
    bool m_warned = false;
};
