/*
 * Refreshes the listed variables through their virtual GetFromRemote, first from Initialize and
 * then from the LevelLoaded callback, which ignores its payload.
 */
#include "game/Managers/Sdk/RemoteConfigGetter.hpp"

#include "game/Managers/Events/Callback.hpp"
#include "game/Managers/Hub/MainManager.hpp"

void RemoteConfigGetter::Initialize() {
    // With no bus the registration is skipped, but the refresh below still runs.
    if (auto* bus = Kestrun::Managers::MainManager::FindBus())
        bus->Register(EventTypes::LevelLoaded,
                      Kestrun::Managers::Events::Callback(this, &RemoteConfigGetter::OnLevelLoaded),
                      false);
    GetVariablesFromRemote();
}

void RemoteConfigGetter::OnLevelLoaded(Kestrun::Managers::Events::EventArgs*) {
    GetVariablesFromRemote();
}

void RemoteConfigGetter::GetVariablesFromRemote() {
    for (const auto& v : variables)
        if (v)
            v->GetFromRemote();
}

BY_COMPONENT(RemoteConfigGetter)
