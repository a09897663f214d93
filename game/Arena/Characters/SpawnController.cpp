/*
 * Applies the component registration macro to SpawnController, whose field is reflected in the
 * header.
 */
#include "game/Arena/Characters/SpawnController.hpp"

BY_COMPONENT(SpawnController)
