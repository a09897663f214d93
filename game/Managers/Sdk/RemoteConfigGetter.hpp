#pragma once
// RemoteConfigGetter: asks each of its variables to refresh from the remote configuration, at
// Initialize and again at every level load. Nothing in this game calls Initialize, and the
// variables keep their data values (see ScriptableVariable).

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "game/Managers/Events/EventArgs.hpp"
#include "game/Managers/Variables/ScriptableVariable.hpp"

#include <memory>
#include <vector>

class RemoteConfigGetter : public engine::MonoBehaviour {
public:
    std::vector<std::shared_ptr<ScriptableVariable>> variables;

    // Registers OnLevelLoaded on LevelLoaded (permanently) and refreshes at once. Needs the bus.
    void Initialize();
    void OnLevelLoaded(Kestrun::Managers::Events::EventArgs* args);
    // GetFromRemote on each variable, in list order.
    void GetVariablesFromRemote();

    static void Reflect(engine::ClassBuilder<RemoteConfigGetter>& c) {
        c.Field("variables", &RemoteConfigGetter::variables);
    }
};
