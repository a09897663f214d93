/*
 * Registers the stick type; its behaviour comes from the engine's joystick.
 */
#include "game/Arena/Characters/Player/FixedJoystick.hpp"

BY_COMPONENT(FixedJoystick)
