/*
 * Applies BY_ASSET to EditorGameSettings and holds no other code.
 */
#include "game/Managers/EditorGameSettings.hpp"

BY_ASSET(EditorGameSettings)
