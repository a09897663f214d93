#pragma once
// MirvMonoBehaviour: a level component that does its set-up after each level load, in the order
// of its priorityLevel, instead of at its own creation. The game manager calls Initialize()
// once a level has loaded; it collects every such component of every loaded scene (inactive
// ones included), sorts them by priority and calls OnSceneLoadComplete on each.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

#include <vector>

namespace Kestrun::Managers::Game {

class MirvMonoBehaviour : public engine::MonoBehaviour {
public:
    // Smaller runs earlier. Set in scene data.
    int priorityLevel = 0;

    // The components found by the last Initialize, in the order they were initialised.
    inline static std::vector<engine::Ref<MirvMonoBehaviour>> SceneMonos;
    inline static bool LoggingOn = false;

    static void Initialize();
    static void setLog(bool logOn) { LoggingOn = logOn; }

    virtual void OnSceneLoadComplete() = 0;

    static void Reflect(engine::ClassBuilder<MirvMonoBehaviour>& c) {
        c.Field("priorityLevel", &MirvMonoBehaviour::priorityLevel);
    }
};

} // namespace Kestrun::Managers::Game
