/*
 * Passes MobileInputManager to BY_COMPONENT and defines no methods of its own.
 */
#include "game/Managers/Input/MobileInputManager.hpp"

#include "engine/core/Registry.hpp"

BY_COMPONENT(MobileInputManager)
