/*
 * Applies the component registration macro to FixedJoystick and adds no behaviour here.
 */
#include "game/Arena/FixedJoystick.hpp"

BY_COMPONENT(FixedJoystick)
