#pragma once
// HoleScriptable: how many blocks a hole needs at each of its levels. requiredAmount[k] is the
// number a hole at level index k (shown as level k + 1) takes before it levels up; the hole's
// levels end with the last entry.

#include "engine/core/Registry.hpp"

#include <vector>

class HoleScriptable : public engine::ScriptableObject {
public:
    std::vector<int> requiredAmount;

    // Reports an asset without levels or with a level that needs no block, naming the file.
    void OnLoaded() override;

    static void Reflect(engine::ClassBuilder<HoleScriptable>& c) {
        c.Field("requiredAmount", &HoleScriptable::requiredAmount).Min(0);
    }
};
