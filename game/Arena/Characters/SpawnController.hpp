#pragma once
// SpawnController: marks a character's spawn place. A rival heads there after dropping its blocks
// at home. A character that falls off the level (pushed over the edge by the simulation, through a
// gap) is put back there and re-enabled once it is well below where it started; a level's water
// floor does the same at once through ReturnToSpawn. Without a SpawnPos the character goes back
// to where it started.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Registry.hpp"

class SpawnController : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> SpawnPos;

    // Back to the spawn place, at rest, switched off and on again (the character's enable
    // work runs: floor state, spawn effect).
    void ReturnToSpawn();

    void Start() override;
    void Update() override;

    static void Reflect(engine::ClassBuilder<SpawnController>& c) {
        c.Field("SpawnPos", &SpawnController::SpawnPos);
    }

private:
    engine::Vector3 m_start{0};
};
