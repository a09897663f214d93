/*
 * Registers HapticController with the engine as a component.
 */
#include "game/Managers/Prefs/HapticController.hpp"

using Kestrun::Utility::HapticController;
BY_COMPONENT(HapticController)
