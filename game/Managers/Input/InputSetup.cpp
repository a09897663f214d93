/*
 * Passes InputSetup to BY_COMPONENT and defines no methods of its own.
 */
#include "game/Managers/Input/InputSetup.hpp"

#include "engine/core/Registry.hpp"

BY_COMPONENT(InputSetup)
