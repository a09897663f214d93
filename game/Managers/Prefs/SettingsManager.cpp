/*
 * Both entry points set the cached flag first and then pass that one value to the haptic devices
 * and to the bus, so setting, devices and listeners agree after either call.
 */
#include "game/Managers/Prefs/SettingsManager.hpp"

#include "engine/platform/Haptics.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "game/Managers/Events/EventRunner.hpp"

namespace Kestrun::Managers {

void SettingsManager::Initialize() {
    vibOn = engine::PlayerPrefs::GetInt(kVibrationKey, 1) == 1;
    engine::Haptics::SetEnabled(vibOn);
    Events::EventRunner::ChangeVibMode(vibOn);
}

void SettingsManager::ChangeVib(bool newVib) {
    vibOn = newVib;
    engine::PlayerPrefs::SetInt(kVibrationKey, vibOn ? 1 : 0);
    engine::Haptics::SetEnabled(vibOn);
    Events::EventRunner::ChangeVibMode(vibOn);
}

} // namespace Kestrun::Managers

using Kestrun::Managers::SettingsManager;
BY_ASSET(SettingsManager)
