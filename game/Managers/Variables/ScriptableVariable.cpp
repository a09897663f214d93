/*
 * Registers the base ScriptableVariable as an asset; its GetFromRemote does nothing.
 */
#include "game/Managers/Variables/ScriptableVariable.hpp"

BY_ASSET(ScriptableVariable)
