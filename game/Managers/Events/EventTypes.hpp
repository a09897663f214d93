/*
 * Names the event kinds and gives each a number that serves as its position in EventManager's
 * array of chains. The numbers must therefore run from 0 without gaps, and a new kind needs a
 * value, a name in the BY_ENUM_NAMES list and a higher kEventTypesCount.
 */
#pragma once
// The fixed set of event kinds of the bus.

#include "engine/core/Codecs.hpp"

enum class EventTypes {
    LevelStart = 0,
    LevelFail = 1,
    LevelSuccess = 2,
    LevelFinish = 3,
    LevelRestart = 4,
    LoadSceneStart = 5,
    LoadSceneFinish = 6,
    ProgressChange = 7,
    VibrationChange = 8,
    CurrencyEarned = 9,
    CurrencySpent = 10,
    BoughtItem = 11,
    LevelLoaded = 12,
    OnStationary = 13,
    OnHoldStart = 14,
    OnHoldFinish = 15,
    StartInput = 16,
    StopInput = 17,
    UpgradeScale = 18,
    UpgradeSpeed = 19,
    UpgradeIncome = 20,
    // The last value stays one below kEventTypesCount; the bus refuses kinds at or above that
    // count.
    StartRelax = 21,
};
BY_ENUM_NAMES(EventTypes, "LevelStart", "LevelFail", "LevelSuccess", "LevelFinish", "LevelRestart",
              "LoadSceneStart", "LoadSceneFinish", "ProgressChange", "VibrationChange",
              "CurrencyEarned", "CurrencySpent", "BoughtItem", "LevelLoaded", "OnStationary",
              "OnHoldStart", "OnHoldFinish", "StartInput", "StopInput", "UpgradeScale",
              "UpgradeSpeed", "UpgradeIncome", "StartRelax")

inline constexpr int kEventTypesCount = 22;
