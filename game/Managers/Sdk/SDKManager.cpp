/*
 * Turns level events on the bus into calls on the publisher SDK. Initialize connects the
 * callbacks, and each one reads the stored level count at the moment it fires, so its place among
 * the other listeners decides which number is sent.
 */
#include "game/Managers/Sdk/SDKManager.hpp"

#include "engine/platform/PublisherSdk.hpp"
#include "game/Managers/Prefs/StoredLevel.hpp"
#include "game/Managers/Events/Callback.hpp"
#include "game/Managers/Hub/MainManager.hpp"

#include <cstdint>

namespace Kestrun::Managers {

namespace {
int64_t CompletedLevels() {
    return static_cast<int64_t>(StoredLevel::Get());
}
} // namespace

void SDKManager::Initialize() {
    // Registering again would send every notice twice.
    if (isInitialized)
        return;
    Events::EventManager* bus = MainManager::FindBus();
    // Leaves isInitialized false, so a later call can try again once a bus exists.
    if (!bus) return;
    bus->Register(EventTypes::LevelStart, Events::Callback(this, &SDKManager::LogLevelStartEvent),
                  false);
    bus->Register(EventTypes::LevelFail, Events::Callback(this, &SDKManager::LogLevelFailEvent),
                  false);
    bus->Register(EventTypes::LevelSuccess,
                  Events::Callback(this, &SDKManager::LogLevelCompleteEvent), false);
    isInitialized = true;
}

void SDKManager::LogLevelStartEvent(Events::EventArgs*) {
    engine::PublisherSdk::Get().LevelStarted(CompletedLevels());
}
void SDKManager::LogLevelCompleteEvent(Events::EventArgs*) {
    // Sends the stored count as it stands: a stored 4 goes out as 4.
    engine::PublisherSdk::Get().LevelCompleted(CompletedLevels());
}
void SDKManager::LogLevelFailEvent(Events::EventArgs*) {
    engine::PublisherSdk::Get().LevelFailed(CompletedLevels());
}

} // namespace Kestrun::Managers

using Kestrun::Managers::SDKManager;
BY_COMPONENT(SDKManager)
