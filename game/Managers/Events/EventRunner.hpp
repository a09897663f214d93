#pragma once
// EventRunner: the raisers. Each builds the payload of its kind, finds the bus through the hub
// at the moment of the call and invokes the kind; every callback has run when it returns.
// Raising before the hub has created the bus logs an error and does nothing.

#include "game/Data/ColorType.hpp"
#include "game/Managers/Events/Vector3Args.hpp"

namespace Kestrun::Managers::Events {

class EventRunner {
public:
    static void LevelStart(); // IntArgs: the stored "Level" (0 when absent)
    static void LevelFail();
    static void LevelSuccess();
    static void LevelRestart();
    static void ScaleUpgrade(ColorType type);
    static void SpeedUpgrade(ColorType type);
    static void IncomeUpgrade();
    static void StartInput();
    static void StopInput();
    static void StartRelax();
    static void LevelFinish();
    static void ChangeVibMode(bool vibModeOn);
    static void EarnCurrency(int currencyId, int amount, bool addIncrementally);
    // Raises CurrencySpent only when the balance covers the amount; returns whether it did.
    static bool SpendCurrency(int currencyId, int amount, bool incremental);
    static void LoadSceneStart(bool levelFinish);
    static void LoadSceneFinish();
    // The pointer raisers pass the caller's own payload (no allocation).
    static void Stationary(Vector3Args* args);
    static void HoldStart(Vector3Args* args);
    static void HoldFinish(Vector3Args* args);
};

} // namespace Kestrun::Managers::Events
