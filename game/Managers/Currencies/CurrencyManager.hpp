#pragma once
// CurrencyManager: the data asset that owns the game's currencies (currency 0 is the money
// earned at grinders and spent at upgrade stations). The hub initialises it after the bus and
// the asset catalogue and before the menu, so its balance callbacks run ahead of every counter
// of the same CurrencyEarned or CurrencySpent event: a counter always reads the new balance.
//
// The list is editor data and is not resized at run time; ids that are not positions in it are
// refused with an error (GetCurrency), never used as an index.

#include "engine/core/Registry.hpp"
#include "game/Managers/Currencies/Currency.hpp"
#include "game/Managers/Events/EventArgs.hpp"

#include <string_view>
#include <vector>

namespace Kestrun::Managers {

class CurrencyManager : public engine::ScriptableObject {
public:
    std::vector<Currencies::Currency> currencies;

    // Registers EarnMoney and SpendMoney (permanently), then initialises each currency with
    // its index. Called once by the hub.
    void Initialize();
    // Bus callbacks; the payload is a CurrencyArgs. The balance check is the spend rule's
    // (EventRunner::SpendCurrency), not theirs.
    void EarnMoney(Events::EventArgs* eventArgs);
    void SpendMoney(Events::EventArgs* eventArgs);

    // The currency with that id, or null (with an error naming `caller` and the id) when the
    // id is not a position in `currencies`.
    Currencies::Currency* GetCurrency(int currencyId, std::string_view caller);

    static void Reflect(engine::ClassBuilder<CurrencyManager>& c) {
        c.Field("currencies", &CurrencyManager::currencies);
    }
};

} // namespace Kestrun::Managers
