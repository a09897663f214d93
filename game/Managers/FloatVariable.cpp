/*
 * Applies BY_ASSET to FloatVariable and holds no other code.
 */
#include "game/Managers/FloatVariable.hpp"

BY_ASSET(FloatVariable)
