/*
 * Turns currency events from the bus into balance changes on the currencies in the asset's list.
 * Both handlers cast the payload to CurrencyArgs, look the id up through GetCurrency and pass the
 * amount to the currency found; a wrong payload or id ends in a logged error and no change.
 * Initialize needs the bus to exist, since without one it returns before registering the handlers
 * or initialising the currencies.
 */
#include "game/Managers/Currencies/CurrencyManager.hpp"

#include "engine/core/Log.hpp"
#include "game/Managers/Events/Callback.hpp"
#include "game/Managers/Events/CurrencyArgs.hpp"
#include "game/Managers/Hub/MainManager.hpp"

namespace Kestrun::Managers {

void CurrencyManager::Initialize() {
    Events::EventManager* bus = MainManager::FindBus();
    if (!bus) return;
    bus->Register(EventTypes::CurrencyEarned, Events::Callback(this, &CurrencyManager::EarnMoney),
                  false);
    bus->Register(EventTypes::CurrencySpent, Events::Callback(this, &CurrencyManager::SpendMoney),
                  false);
    // The number given to each currency is its position, the same one GetCurrency accepts as an
    // id.
    for (size_t i = 0; i < currencies.size(); ++i)
        currencies[i].Initialize(static_cast<int>(i));
}

Currencies::Currency* CurrencyManager::GetCurrency(int currencyId, std::string_view caller) {
    // With 3 currencies, ids 0 to 2 pass, while -1 and 3 reach the error. The pointer refers into
    // the vector, so resizing the list would leave it dangling.
    if (currencyId >= 0 && static_cast<size_t>(currencyId) < currencies.size())
        return &currencies[static_cast<size_t>(currencyId)];
    engine::Debug::LogError(std::string(caller) + ": currency id " + std::to_string(currencyId) +
                            " is not in the currency list of " +
                            (assetPath.empty() ? std::string("the currency manager") : assetPath) +
                            " (" + std::to_string(currencies.size()) + " currencies); ignored");
    return nullptr;
}

void CurrencyManager::EarnMoney(Events::EventArgs* eventArgs) {
    // A null payload also gives a null cast result, so it takes the same error path as a payload
    // of another type.
    auto* args = dynamic_cast<Events::CurrencyArgs*>(eventArgs);
    if (!args) {
        engine::Debug::LogError(
            "CurrencyManager.EarnMoney: the event carries no CurrencyArgs; ignored");
        return;
    }
    if (Currencies::Currency* c = GetCurrency(args->currencyId, "CurrencyManager.EarnMoney"))
        c->Earn(args->changeAmount);
}

void CurrencyManager::SpendMoney(Events::EventArgs* eventArgs) {
    auto* args = dynamic_cast<Events::CurrencyArgs*>(eventArgs);
    if (!args) {
        engine::Debug::LogError(
            "CurrencyManager.SpendMoney: the event carries no CurrencyArgs; ignored");
        return;
    }
    if (Currencies::Currency* c = GetCurrency(args->currencyId, "CurrencyManager.SpendMoney"))
        c->Spend(args->changeAmount);
}

} // namespace Kestrun::Managers

using Kestrun::Managers::CurrencyManager;
BY_ASSET(CurrencyManager)
