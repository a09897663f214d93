/*
 * Registers IntVariable as an asset; its behaviour is inline in the header.
 */
#include "game/Managers/Variables/IntVariable.hpp"

BY_ASSET(IntVariable)
