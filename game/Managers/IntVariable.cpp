/*
 * Passes IntVariable to BY_ASSET, not BY_COMPONENT, and adds nothing else.
 */
#include "game/Managers/IntVariable.hpp"

BY_ASSET(IntVariable)
