#pragma once
// One pool's definition in the pooling data.

#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"

#include <string>

namespace Kestrun::Managers::Pool {

struct PoolObject {
    engine::Ref<engine::GameObject> objectPrefab; // must carry a PoolElement
    std::string poolName;                         // the PoolID member this entry serves, by name
    int objectCount = 0;                          // copies made at start-up
    bool goBackOnDisable = false;                 // a copy returns itself when switched off

    void OnPrefabSet() {}

    static void Reflect(engine::ClassBuilder<PoolObject>& c) {
        c.Field("objectPrefab", &PoolObject::objectPrefab)
            .Field("poolName", &PoolObject::poolName)
            .Field("objectCount", &PoolObject::objectCount).Min(0)
            .Field("goBackOnDisable", &PoolObject::goBackOnDisable);
    }
};

} // namespace Kestrun::Managers::Pool
