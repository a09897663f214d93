#pragma once

#include "engine/core/Codecs.hpp"

namespace Kestrun::Managers {

// Whether levels are scenes of their own or templates copied into a holder scene.
enum class LevelTypes { None = 0, Scene = 1, Prefab = 2 };
BY_ENUM_NAMES(LevelTypes, "None", "Scene", "Prefab")

} // namespace Kestrun::Managers
