/*
 * Pairs each enumeration with a list of its names. Values count up from 0 and the names follow the
 * same order, so a new or moved entry means changing both lines.
 */
#pragma once
// Shared enumerations of the arena's characters, upgrades and rocks.

#include "engine/core/Codecs.hpp"

namespace RunnerBase::Utilities {

enum class AnimationTypes { Run = 0, Idle = 1, Sleep = 2 };
BY_ENUM_NAMES(AnimationTypes, "Run", "Idle", "Sleep")

enum class UpgradeTypes { Scale = 0, Speed = 1, MoneyIncome = 2 };
BY_ENUM_NAMES(UpgradeTypes, "Scale", "Speed", "MoneyIncome")

enum class RockTypes { Light = 0, Medium = 1, Heavy = 2 };
BY_ENUM_NAMES(RockTypes, "Light", "Medium", "Heavy")

enum class RockShape { Sphere = 0, Rock = 1 };
BY_ENUM_NAMES(RockShape, "Sphere", "Rock")

} // namespace RunnerBase::Utilities
