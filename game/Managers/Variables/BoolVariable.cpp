/*
 * Registers BoolVariable as an asset; its behaviour is inline in the header.
 */
#include "game/Managers/Variables/BoolVariable.hpp"

BY_ASSET(BoolVariable)
