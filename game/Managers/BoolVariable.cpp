/*
 * Holds only the BY_ASSET line for the BoolVariable asset.
 */
#include "game/Managers/BoolVariable.hpp"

BY_ASSET(BoolVariable)
