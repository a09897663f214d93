#pragma once
// RockHolder: the rocks of a grinder level. RockList is level data, filled by the authoring
// operation SetRocks from the direct children of RockParents and saved with the level.
//
// After the level has loaded (ordered initialisation) it tells the match record and the
// grinder about the rocks: the grinder's `max` is their number, and the HUD's progress bar is
// full at the win threshold (rocks x WinRate / 100, in whole rocks), not at all rocks.
// With `shuffleRocks` it first deals the rocks out anew over the places they were laid at
// (each keeps its own height, rotation and kind), from the game's shared random generator, so
// that every match of the level lays a different field and a seeded run repeats its own.

#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "game/Managers/Game/MirvMonoBehaviour.hpp"

#include <vector>

class RockHolder : public Kestrun::Managers::Game::MirvMonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> RockParents;
    std::vector<engine::Ref<engine::GameObject>> RockList;
    bool shuffleRocks = false;

    // Authoring: RockList := the direct children of each RockParents entry, in array and child
    // order (grandchildren are not rocks of their own).
    void SetRocks();
    void OnSceneLoadComplete() override;
    // Swaps the rocks' places on the floor (x and z) in a random order.
    void ShuffleRocks();

    static void Reflect(engine::ClassBuilder<RockHolder>& c);
};
