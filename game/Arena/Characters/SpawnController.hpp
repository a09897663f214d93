#pragma once
// SpawnController: marks a character's spawn place. The water floor puts a fallen character back
// at SpawnPos, and a rival heads there after dropping its blocks at home.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Registry.hpp"

class SpawnController : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> SpawnPos;

    static void Reflect(engine::ClassBuilder<SpawnController>& c) {
        c.Field("SpawnPos", &SpawnController::SpawnPos);
    }
};
