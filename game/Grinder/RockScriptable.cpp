/*
 * Holds only the BY_ASSET line for the rock asset; its fields are listed in Reflect.
 */
#include "game/Grinder/RockScriptable.hpp"

BY_ASSET(RockScriptable)
