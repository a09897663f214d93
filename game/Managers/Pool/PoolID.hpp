#pragma once
// The pools of the game. The pooling data lists one entry per value, in this order, named as
// the member.

#include "engine/core/Codecs.hpp"

enum class PoolID {
    Currency = 0,
    LightOrangeMid = 1,
    LightPurpleMid = 2,
    LightGreenMid = 3,
    WaterSplash = 4,
    Blue = 5,
    Green = 6,
    Black = 7,
    White = 8,
    Yellow = 9,
    Red = 10,
};
BY_ENUM_NAMES(PoolID, "Currency", "LightOrangeMid", "LightPurpleMid", "LightGreenMid",
              "WaterSplash", "Blue", "Green", "Black", "White", "Yellow", "Red")
