/*
 * Holds only the component macro line for AnimationController, with no method bodies.
 */
#include "game/Arena/AnimationController.hpp"

BY_COMPONENT(AnimationController)
