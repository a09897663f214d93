#pragma once
// BallSpawner: a timed spawn point. It puts a block from the pool `referancePool` at `refobj`'s
// pose when it starts and then every 25 s, unless a block already stands within 0.35 of the
// spawner itself. `refobj` marks where the blocks appear; its mesh is a placing aid in the
// level file and is hidden when the spawner starts. The loader reports a spawner without one;
// such a spawner puts its blocks at its own pose.

#include "engine/core/GameObject.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Registry.hpp"
#include "engine/physics/Collider.hpp"
#include "game/Data/ColorType.hpp"
#include "game/Managers/Pool/PoolID.hpp"

#include <vector>

class BallSpawner : public engine::MonoBehaviour {
public:
    PoolID referancePool = PoolID::LightOrangeMid;
    engine::Ref<engine::GameObject> refobj;
    ColorType colorType = ColorType::Orange; // for the level's author; no behaviour

    void Start() override;

    static void Reflect(engine::ClassBuilder<BallSpawner>& c) {
        c.Field("referancePool", &BallSpawner::referancePool)
            .Field("refobj", &BallSpawner::refobj).Required()
            .Field("colorType", &BallSpawner::colorType);
    }

private:
    // Hides refobj's mesh.
    void HideMarker();
    void Spawn();
    bool CanSpawn();
    std::vector<engine::Collider*> m_found; // CanSpawn's buffer, kept for its storage
};
