/*
 * Passes InputSetup to BY_COMPONENT, taking the registry from engine/scene.
 */
#include "game/Managers/InputSetup.hpp"

#include "engine/scene/Registry.hpp"

BY_COMPONENT(InputSetup)
