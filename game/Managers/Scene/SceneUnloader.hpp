#pragma once
// SceneUnloader: the start-up sweep, in "EmptyScene". Unloads every loaded scene but
// "EmptyScene" and "ManagerScene", loads the manager scene when it is missing, initialises the
// hub and unloads "EmptyScene".

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

namespace Kestrun::Managers::Scene {

class SceneUnloader : public engine::MonoBehaviour {
public:
    void Start() override;
    engine::Coroutine UnloadScenes();

    static void Reflect(engine::ClassBuilder<SceneUnloader>&) {}
};

} // namespace Kestrun::Managers::Scene
