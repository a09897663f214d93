#pragma once
// FloorDestroyer: a water volume under the arena that catches what falls off it.
//
// With Splash set it only shows a splash (a WaterSplash from the pool where a rock or a
// character touched the water). Without it, a "Rock" is switched off (a pooled block goes back
// to its pool), and a character ("Unit") is switched off, put at its SpawnController's
// SpawnPos, and switched on again 0.5 s later, at rest; the player's character then shows its
// Upgrade particles. A character without a SpawnController is an authoring fault, reported
// with the level file and the character's name.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"

class FloorDestroyer : public engine::MonoBehaviour {
public:
    bool Splash = false;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::ClassBuilder<FloorDestroyer>& c) {
        c.Field("Splash", &FloorDestroyer::Splash);
    }

private:
    void Respawn(engine::GameObject* character);
};
