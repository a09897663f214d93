/*
 * Holds only the asset registration of ScriptableVariable, with no logic.
 */
#include "game/Managers/ScriptableVariable.hpp"

BY_ASSET(ScriptableVariable)
