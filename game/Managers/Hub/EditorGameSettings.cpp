/*
 * Passes EditorGameSettings to BY_ASSET, as a ScriptableObject rather than a component.
 */
#include "game/Managers/Hub/EditorGameSettings.hpp"

BY_ASSET(EditorGameSettings)
