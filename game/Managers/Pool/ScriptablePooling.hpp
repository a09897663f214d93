#pragma once
// The pooling data: one entry per pool, each naming the PoolID member it serves (poolName).
// Entries are matched to pools by that name, in whatever order the file lists them. At load an
// entry whose name is no PoolID member, or names a pool an earlier entry serves already, is
// reported with the file and the entry's place and serves no pool.

#include "engine/core/Registry.hpp"
#include "game/Managers/Pool/PoolID.hpp"
#include "game/Managers/Pool/PoolObject.hpp"

#include <vector>

namespace Kestrun::Managers::Pool {

class ScriptablePooling : public engine::ScriptableObject {
public:
    std::vector<PoolObject> poolObjects;

    // The entry serving `id` (the first named after it), or null when the data has none.
    const PoolObject* EntryFor(PoolID id) const;

    void OnLoaded() override;

    static void Reflect(engine::ClassBuilder<ScriptablePooling>& c) {
        c.Field("poolObjects", &ScriptablePooling::poolObjects);
    }
};

} // namespace Kestrun::Managers::Pool
