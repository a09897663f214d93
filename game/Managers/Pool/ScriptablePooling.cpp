/*
 * Checks the pooling entries at load and finds the entry for a PoolID on request. OnLoaded only
 * reports problems and leaves the list as it is; a duplicate stays unused because EntryFor
 * searches from the front and stops at the first match.
 */
#include "game/Managers/Pool/ScriptablePooling.hpp"

#include "engine/core/Log.hpp"

#include <string>

namespace Kestrun::Managers::Pool {

void ScriptablePooling::OnLoaded() {
    const auto& names = EnumNamesOf(static_cast<PoolID*>(nullptr));
    // Holds, per PoolID, the index of the entry that claimed it, or -1 while it is free. If
    // entries 0 and 3 are both named "Blue", servedBy[5] becomes 0 and entry 3 is reported.
    std::vector<int> servedBy(names.size(), -1);
    for (size_t i = 0; i < poolObjects.size(); ++i) {
        const std::string& name = poolObjects[i].poolName;
        size_t id = 0;
        while (id < names.size() && name != names[id])
            ++id;
        const std::string where = assetPath + ": poolObjects[" + std::to_string(i) + "]";
        if (id == names.size())
            engine::Log::Error(where + ": poolName \"" + name +
                               "\" is no pool (PoolID); the entry serves no pool");
        else if (servedBy[id] >= 0)
            engine::Log::Error(where + ": pool \"" + name + "\" is served by poolObjects[" +
                               std::to_string(servedBy[id]) + "] already; the entry is ignored");
        else
            servedBy[id] = static_cast<int>(i);
    }
}

const PoolObject* ScriptablePooling::EntryFor(PoolID id) const {
    const std::string name = engine::EnumName(id);
    for (const auto& entry : poolObjects)
        if (entry.poolName == name)
            return &entry;
    return nullptr;
}

} // namespace Kestrun::Managers::Pool

using Kestrun::Managers::Pool::ScriptablePooling;
BY_ASSET(ScriptablePooling)
