#pragma once
// FixedJoystick: the on-screen stick that stays where it is laid out. It is the engine's fixed
// joystick under the game's own name and adds nothing to it; the player steers with the
// floating kind.

#include "engine/ui/Joystick.hpp"

class FixedJoystick : public engine::Joystick {
public:
    static void Reflect(engine::ClassBuilder<FixedJoystick>& c) { c.Base<engine::Joystick>(); }
};
