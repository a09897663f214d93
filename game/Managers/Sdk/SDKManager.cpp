#include "game/Managers/Sdk/SDKManager.hpp"
#include "game/Managers/Prefs/StoreKeys.hpp"

#include "engine/platform/PublisherSdk.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "game/Managers/Events/Callback.hpp"
#include "game/Managers/Hub/MainManager.hpp"

#include <cstdint>

namespace Kestrun::Managers {

namespace {
int64_t StoredLevel() {
    return static_cast<int64_t>(engine::PlayerPrefs::GetInt(kLevelKey, 0));
}
} // namespace

void SDKManager::Initialize() {
    if (isInitialized)
        return;
    Events::EventManager* bus = MainManager::FindBus();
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
    engine::PublisherSdk::Get().LevelStarted(StoredLevel());
}
void SDKManager::LogLevelCompleteEvent(Events::EventArgs*) {
    engine::PublisherSdk::Get().LevelCompleted(StoredLevel());
}
void SDKManager::LogLevelFailEvent(Events::EventArgs*) {
    engine::PublisherSdk::Get().LevelFailed(StoredLevel());
}

} // namespace Kestrun::Managers

using Kestrun::Managers::SDKManager;
BY_COMPONENT(SDKManager)
