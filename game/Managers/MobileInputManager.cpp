/*
 * Registers MobileInputManager with the engine as a component.
 */
#include "game/Managers/MobileInputManager.hpp"

#include "engine/scene/Registry.hpp"

BY_COMPONENT(MobileInputManager)
