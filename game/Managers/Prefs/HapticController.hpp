#pragma once
// HapticController: the scene singleton that carries the haptics flag. The game's haptic
// pulses do not consult it; it is kept for code that wants one place to switch them.

#include "engine/core/Registry.hpp"
#include "game/Utility/MonoSingleton.hpp"

namespace Kestrun::Utility {

class HapticController : public MonoSingleton<HapticController> {
public:
    bool vibrate = true;

    static void Reflect(engine::ClassBuilder<HapticController>& c) {
        c.Field("vibrate", &HapticController::vibrate);
    }
};

} // namespace Kestrun::Utility
