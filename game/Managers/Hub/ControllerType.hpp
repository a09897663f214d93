#pragma once

#include "engine/core/Codecs.hpp"

namespace Kestrun::Managers {

// The kind of controls. None starts a loaded level at once; every other kind waits for the
// player's tap on the game panel, which shows tutorial panel (value - 1).
enum class ControllerType {
    None = 0,
    Tap = 1,
    HoldDown = 2,
    Swipe = 3,
    Swerve = 4,
    HorizontalSwerve = 5
};
BY_ENUM_NAMES(ControllerType, "None", "Tap", "HoldDown", "Swipe", "Swerve", "HorizontalSwerve")

} // namespace Kestrun::Managers
