#pragma once
// Currency: one balance of the currency list, kept inside the CurrencyManager asset. Its
// position in that list is its id, used in payloads, in the store key "Currency<id>" and as
// the index of its counter on screen. Every change is written through to the store at once.
//
// A per-level currency (resetOnLevelChange) never reads its stored balance: it shows its
// editor amount until the first level has loaded, then drops to 0 at every LevelLoaded.

#include "engine/core/Registry.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/Managers/Events/EventArgs.hpp"

#include <memory>
#include <string>

namespace Kestrun::Managers::Currencies {

class Currency {
public:
    std::shared_ptr<engine::Sprite> currencyImage;
    std::string currencySign; // shown right after the amount, no space
    int currencyAmount = 0;   // the balance; the editor value only matters for per-level ones
    bool resetOnLevelChange = false;

    int CurrencyId() const { return currencyId; }

    // Takes the id and loads (or, for a per-level currency, keeps) the balance. Registers
    // Reset on LevelLoaded, permanently, for a per-level currency; needs the bus.
    void Initialize(int cId);
    // Bus callback for LevelLoaded; the payload is ignored.
    void Reset(Events::EventArgs* args);
    // The changes the manager's balance callbacks make; both store the new balance.
    void Earn(int earningsAmount);
    void Spend(int spentAmount);
    void SetPlayerPref() const;

    // "Currency" + id, with nothing between them.
    static std::string KeyOf(int cId) { return "Currency" + std::to_string(cId); }

    static void Reflect(engine::ClassBuilder<Currency>& c) {
        c.Field("currencyImage", &Currency::currencyImage)
            .Field("currencySign", &Currency::currencySign)
            .Field("currencyAmount", &Currency::currencyAmount)
            .Field("resetOnLevelChange", &Currency::resetOnLevelChange);
    }

private:
    int currencyId = 0;
};

} // namespace Kestrun::Managers::Currencies
