#pragma once
// LevelCheck: whether a loaded arena level can be decided. A level that fails it would start and
// then never end (or end unfairly), so the shipped list must hold none.
//
// A level passes when its scene holds the match state (a SceneHolder), a player (the record's
// playerController and CharacterMovement, both in the scene), a way to end (a clock of more than
// zero seconds, or a grinder), a hole of its colour among the record's HoleScales for every
// rival and, unless a grinder decides the level, for the player, and a way back for whoever
// falls off: a water floor (a FloorDestroyer without Splash) and a spawn place for every
// character.

#include "engine/core/Scene.hpp"

#include <string>
#include <vector>

namespace LevelCheck {

// One line per fault, each starting with the scene's name ("Arena2: no player"); empty when the
// level passes.
std::vector<std::string> Faults(const engine::Scene& scene);

} // namespace LevelCheck
