#pragma once
// LevelCheck: whether a loaded arena level can be decided. A level that fails it would start and
// then never end (or end unfairly), so the shipped list must hold none.
//
// A level passes when its scene holds the match state (a SceneHolder), a player (the record's
// playerController and CharacterMovement, both in the scene), a way to end (a clock of more than
// zero seconds, or a grinder) and, for every team that has a character there (the player's and
// each rival's colour), a hole of that colour among the record's HoleScales.

#include "engine/core/Scene.hpp"

#include <string>
#include <vector>

namespace LevelCheck {

// One line per fault, each starting with the scene's name ("Arena2: no player"); empty when the
// level passes.
std::vector<std::string> Faults(const engine::Scene& scene);

} // namespace LevelCheck
