/*
 * Passes HapticController to BY_COMPONENT at global scope, by its unqualified name.
 */
#include "game/Managers/HapticController.hpp"

using Kestrun::Utility::HapticController;
BY_COMPONENT(HapticController)
