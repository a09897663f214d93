#pragma once
// A reference to a scene of the build by its path ("scenes/Levels/Level1.json").

#include "engine/core/Registry.hpp"

#include <string>

namespace Kestrun::Utility {

struct SceneReference {
    std::string scenePath;
    const std::string& ScenePath() const { return scenePath; }

    static void Reflect(engine::ClassBuilder<SceneReference>& c) {
        c.Field("scenePath", &SceneReference::scenePath);
    }
};

} // namespace Kestrun::Utility
