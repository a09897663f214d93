/*
 * Keeps one balance in memory and in PlayerPrefs under the key of its id. Initialize must run
 * first, because the other methods store under the id it sets.
 */
#include "game/Managers/Currencies/Currency.hpp"

#include "engine/prefs/PlayerPrefs.hpp"
#include "game/Managers/Events/Callback.hpp"
#include "game/Managers/Hub/MainManager.hpp"

namespace Kestrun::Managers::Currencies {

void Currency::Initialize(int cId) {
    if (resetOnLevelChange)
        if (Events::EventManager* bus = MainManager::FindBus())
            bus->Register(EventTypes::LevelLoaded, Events::Callback(this, &Currency::Reset), false);
    currencyId = cId;
    if (!resetOnLevelChange)
        currencyAmount = engine::PlayerPrefs::GetInt(KeyOf(cId), 0);
}

void Currency::Reset(Events::EventArgs*) {
    engine::PlayerPrefs::SetInt(KeyOf(currencyId), 0);
    currencyAmount = 0;
}

void Currency::Earn(int earningsAmount) {
    currencyAmount += earningsAmount;
    SetPlayerPref();
}

// Does not compare with the balance; callers do that first, as UpgradeController does.
void Currency::Spend(int spentAmount) {
    currencyAmount -= spentAmount;
    SetPlayerPref();
}

void Currency::SetPlayerPref() const {
    engine::PlayerPrefs::SetInt(KeyOf(currencyId), currencyAmount);
}

} // namespace Kestrun::Managers::Currencies
