/*
 * Applies the component registration macro to SpawnController and adds no behaviour here.
 */
#include "game/Arena/SpawnController.hpp"

BY_COMPONENT(SpawnController)
