/*
 * Holds only the component's registration, as the class is empty.
 */
#include "game/Visual/MonoChromeController.hpp"

#include "engine/core/Registry.hpp"

BY_COMPONENT(MonoChromeController)
