/*
 * Turns plain static calls into events on the bus. Most raisers go through Raise, which looks up
 * the bus and runs the callbacks before returning. Payloads built here live on the stack and end
 * with the raiser, so a callback must copy what it needs and not keep the pointer. SpendCurrency
 * checks the balance before it raises anything, and Stationary runs the bus's separate stationary
 * chain.
 */
#include "game/Managers/Events/EventRunner.hpp"

#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "game/Managers/Prefs/StoredLevel.hpp"
#include "game/Managers/Events/BoolArgs.hpp"
#include "game/Managers/Events/CurrencyArgs.hpp"
#include "game/Managers/Events/IntArgs.hpp"
#include "game/Managers/Events/UnitArgs.hpp"
#include "game/Managers/Currencies/CurrencyManager.hpp"
#include "game/Managers/Hub/MainManager.hpp"

namespace Kestrun::Managers::Events {

namespace {
// Without a hub this returns null silently; with a hub that has no bus yet it returns null and
// logs the kind.
EventManager* Bus(EventTypes kind) {
    MainManager* hub = MainManager::Find();
    EventManager* bus = hub ? hub->EventManager() : nullptr;
    if (hub && !bus)
        engine::Debug::LogError(std::string("EventRunner: ") + engine::EnumName(kind) +
                                " raised before the hub created the event bus");
    return bus;
}
// The default null is what callbacks receive for kinds raised without data, so they must not
// dereference it.
void Raise(EventTypes kind, EventArgs* args = nullptr) {
    if (EventManager* bus = Bus(kind))
        bus->InvokeEvent(kind, args);
}
} // namespace

void EventRunner::LevelStart() {
    // The stored level is read again at each call, so the payload carries the value current at the
    // moment of raising.
    IntArgs args(StoredLevel::Get());
    Raise(EventTypes::LevelStart, &args);
}
void EventRunner::LevelFail() {
    Raise(EventTypes::LevelFail);
}
void EventRunner::LevelSuccess() {
    Raise(EventTypes::LevelSuccess);
}
void EventRunner::LevelRestart() {
    Raise(EventTypes::LevelRestart);
}
void EventRunner::ScaleUpgrade(ColorType type) {
    UnitArgs args(type);
    Raise(EventTypes::UpgradeScale, &args);
}
void EventRunner::SpeedUpgrade(ColorType type) {
    UnitArgs args(type);
    Raise(EventTypes::UpgradeSpeed, &args);
}
void EventRunner::IncomeUpgrade() {
    Raise(EventTypes::UpgradeIncome);
}
void EventRunner::StartInput() {
    Raise(EventTypes::StartInput);
}
void EventRunner::StopInput() {
    Raise(EventTypes::StopInput);
}
void EventRunner::StartRelax() {
    Raise(EventTypes::StartRelax);
}
void EventRunner::LevelFinish() {
    Raise(EventTypes::LevelFinish);
}
void EventRunner::ChangeVibMode(bool vibModeOn) {
    BoolArgs args(vibModeOn);
    Raise(EventTypes::VibrationChange, &args);
}
// The id is not checked here. CurrencyManager::EarnMoney refuses an unknown one, but the other
// callbacks of CurrencyEarned still receive the event.
void EventRunner::EarnCurrency(int currencyId, int amount, bool addIncrementally) {
    CurrencyArgs args(currencyId, amount, addIncrementally);
    Raise(EventTypes::CurrencyEarned, &args);
}
bool EventRunner::SpendCurrency(int currencyId, int amount, bool incremental) {
    // The spend rule: refuse when the currency's balance is short. The balance is the currency
    // manager's own (per-level currencies are not stored); an id outside its list is refused
    // with an error by GetCurrency.
    MainManager* hub = MainManager::Find();
    Managers::CurrencyManager* currencies = hub ? hub->CurrencyManager() : nullptr;
    if (!currencies) {
        engine::Log::Error("EventRunner.SpendCurrency: there is no currency manager on the hub");
        return false;
    }
    Currencies::Currency* currency = currencies->GetCurrency(currencyId, "EventRunner.SpendCurrency");
    // A balance of 50 covers an amount of 50 but not 51. The null test comes first so that a
    // refused id is not dereferenced.
    if (!currency || currency->currencyAmount < amount)
        return false;
    // The bus is fetched here instead of through Raise, which returns nothing: a missing bus has
    // to give false, or the caller would take the amount as spent.
    EventManager* bus = Bus(EventTypes::CurrencySpent);
    if (!bus)
        return false;
    CurrencyArgs args(currencyId, amount, incremental);
    bus->InvokeEvent(EventTypes::CurrencySpent, &args);
    // The callbacks have already run, so once CurrencyManager::SpendMoney is registered, the
    // currency has been told to spend before the caller sees true.
    return true;
}
void EventRunner::LoadSceneStart(bool levelFinish) {
    BoolArgs args(levelFinish);
    Raise(EventTypes::LoadSceneStart, &args);
}
void EventRunner::LoadSceneFinish() {
    Raise(EventTypes::LoadSceneFinish);
}
void EventRunner::Stationary(Vector3Args* args) {
    if (EventManager* bus = Bus(EventTypes::OnStationary))
        bus->RunOnStationary(args);
}
// Hold events go through the table, unlike Stationary, so they reach callbacks added with
// Register.
void EventRunner::HoldStart(Vector3Args* args) {
    Raise(EventTypes::OnHoldStart, args);
}
void EventRunner::HoldFinish(Vector3Args* args) {
    Raise(EventTypes::OnHoldFinish, args);
}

} // namespace Kestrun::Managers::Events
