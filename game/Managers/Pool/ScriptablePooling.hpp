#pragma once
// The pooling data: entry i serves the PoolID of value i and is named after it.

#include "engine/core/Registry.hpp"
#include "game/Managers/Pool/PoolObject.hpp"

#include <vector>

namespace Kestrun::Managers::Pool {

class ScriptablePooling : public engine::ScriptableObject {
public:
    std::vector<PoolObject> poolObjects;

    static void Reflect(engine::ClassBuilder<ScriptablePooling>& c) {
        c.Field("poolObjects", &ScriptablePooling::poolObjects);
    }
};

} // namespace Kestrun::Managers::Pool
