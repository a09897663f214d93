/*
 * Checks the block counts of a loaded asset and logs what is wrong, leaving the data unchanged.
 */
#include "game/Arena/Holes/HoleScriptable.hpp"

#include "engine/core/Log.hpp"

#include <string>

BY_ASSET(HoleScriptable)

void HoleScriptable::OnLoaded() {
    if (requiredAmount.empty()) {
        engine::Log::Error(
            assetPath +
            ": field \"requiredAmount\": expected at least one level, got an empty list");
        return;
    }
    // Each bad entry gets its own message with a zero-based index: {5, 0, 3} reports only [1].
    for (size_t k = 0; k < requiredAmount.size(); ++k)
        if (requiredAmount[k] < 1)
            engine::Log::Error(assetPath + ": field \"requiredAmount\"[" + std::to_string(k) +
                               "]: expected 1 or more blocks, got " +
                               std::to_string(requiredAmount[k]));
}
