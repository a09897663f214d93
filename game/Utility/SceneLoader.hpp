#pragma once
// SceneLoader: when it first becomes active, replaces every loaded scene with one scene of its
// list, chosen by the stored "Level" (the first one when the key is absent).

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

#include <string>
#include <vector>

namespace Kestrun::Utility {

class SceneLoader : public engine::MonoBehaviour {
public:
    std::vector<std::string> sceneNames;

    void Start() override;

    static void Reflect(engine::ClassBuilder<SceneLoader>& c) {
        c.Field("sceneNames", &SceneLoader::sceneNames);
    }
};

} // namespace Kestrun::Utility
