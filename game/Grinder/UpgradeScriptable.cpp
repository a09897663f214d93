/*
 * Checks a price list after loading and pads a short one.
 */
#include "game/Grinder/UpgradeScriptable.hpp"

#include "engine/core/Log.hpp"

#include <string>

BY_ASSET(UpgradeScriptable)

void UpgradeScriptable::OnLoaded() {
    if (Cost.size() < kMinPrices) {
        engine::Log::Error(assetPath + ": field \"Cost\": expected at least " +
                           std::to_string(kMinPrices) + " prices, got " + std::to_string(Cost.size()));
        // A list of 10, 20 keeps both and gains nine more entries of 20.
        Cost.resize(kMinPrices, Cost.empty() ? 0 : Cost.back());
    }
}
