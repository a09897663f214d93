/*
 * Registers FloatVariable as an asset; its behaviour is inline in the header.
 */
#include "game/Managers/Variables/FloatVariable.hpp"

BY_ASSET(FloatVariable)
