#pragma once
// The place of a level-authoring fault found at run time, in the form the scene loader uses:
//   scenes/Arena1.json: "Hole Orange": component "BallDetector": field "holeData" is not set

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

#include <string>

inline void AuthoringError(const engine::Component& c, const char* component,
                           const std::string& problem) {
    const engine::SceneData* scene = c.gameObject()->scene();
    const std::string file =
        scene ? (scene->path.empty() ? scene->name : scene->path) : std::string("(no scene)");
    engine::Log::Error(file + ": \"" + c.name() + "\": component \"" + component +
                       "\": " + problem);
}
