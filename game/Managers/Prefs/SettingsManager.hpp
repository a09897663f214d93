#pragma once
// SettingsManager: the player's one setting, vibration on or off, stored under
// "VibrationState" (1 on, anything else off, absent on) and announced on the bus with
// VibrationChange whenever it is read at start-up or changed. The setting switches the
// haptic devices (engine::Haptics::SetEnabled): off means no gamepad rumble and no phone
// buzz. The hub initialises it after the
// menu, so the game panel already listens when the stored setting is announced.

#include "engine/core/Registry.hpp"

namespace Kestrun::Managers {

class SettingsManager : public engine::ScriptableObject {
public:
    static constexpr const char* kVibrationKey = "VibrationState";

    bool VibOn() const { return vibOn; }
    // Reads and announces the stored setting; writes nothing.
    void Initialize();
    // Sets, stores (1/0) and announces the setting.
    void ChangeVib(bool newVib);

private:
    bool vibOn = true;
};

} // namespace Kestrun::Managers
