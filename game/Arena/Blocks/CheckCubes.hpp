#pragma once
// CheckCubes: a respawn point, left by a block whose `spawner` flag is set. Every 20 s (and once
// right after it is made) it switches off whatever block stands on it and puts a fresh one from
// the pool `spawnid` in its place; where the block had been taken away the new one grows out of
// nothing to 0.5 over 0.5 s. It stops for good when the level is won, lost or restarted.

#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/physics/Collider.hpp"
#include "game/Managers/Events/EventArgs.hpp"
#include "game/Managers/Pool/PoolID.hpp"

#include <vector>

class CheckCubes : public engine::MonoBehaviour {
public:
    PoolID spawnid = PoolID::LightOrangeMid;

    // Runs on its first frame rather than at creation: the block that makes the point sets
    // `spawnid` right after adding the component.
    void Start() override;
    void Stop(Kestrun::Managers::Events::EventArgs* args);

    static void Reflect(engine::ClassBuilder<CheckCubes>& c) {
        c.Field("spawnid", &CheckCubes::spawnid);
    }

private:
    void CheckIT();
    // CheckIT's buffers, kept for their storage (a check allocates nothing once they have grown).
    std::vector<engine::Collider*> m_found;
    std::vector<engine::Ref<engine::GameObject>> m_standing;
};
