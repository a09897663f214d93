#include "game/Grinder/UpgradeScriptable.hpp"

#include "engine/core/Log.hpp"

#include <string>

BY_ASSET(UpgradeScriptable)

void UpgradeScriptable::OnLoaded() {
    for (size_t i = 0; i < Cost.size(); ++i)
        if (Cost[i] < 0) {
            engine::Log::Error(assetPath + ": field \"Cost\"[" + std::to_string(i) +
                               "]: expected a price of 0 or more, got " + std::to_string(Cost[i]));
            Cost[i] = 0;
        }
    if (Cost.size() < kMinPrices) {
        engine::Log::Error(assetPath + ": field \"Cost\": expected at least " +
                           std::to_string(kMinPrices) + " prices, got " + std::to_string(Cost.size()));
        Cost.resize(kMinPrices, Cost.empty() ? 0 : Cost.back());
    }
}
