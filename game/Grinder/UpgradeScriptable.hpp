#pragma once
// UpgradeScriptable: an upgrade station's price list. Cost[n] is the price of level n + 1; a
// station sells ten levels and its price label also shows Cost[10] after the tenth purchase,
// so a list holds at least 11 prices.

#include "engine/core/Registry.hpp"
#include "game/Utility/RunnerTypes.hpp"

#include <vector>

class UpgradeScriptable : public engine::ScriptableObject {
public:
    static constexpr size_t kMinPrices = 11;

    RunnerBase::Utilities::UpgradeTypes Type = RunnerBase::Utilities::UpgradeTypes::Scale;
    std::vector<int> Cost;

    // Reports a list shorter than 11, naming the file; the missing prices are filled with the
    // last one given (or 0), so a station never reads past its list. (A negative price is
    // refused by the loader, which then keeps no list.)
    void OnLoaded() override;

    static void Reflect(engine::ClassBuilder<UpgradeScriptable>& c) {
        c.Field("Type", &UpgradeScriptable::Type).Field("Cost", &UpgradeScriptable::Cost).Min(0);
    }
};
