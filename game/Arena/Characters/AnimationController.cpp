/*
 * Registers the marker type, which adds no behaviour of its own.
 */
#include "game/Arena/Characters/AnimationController.hpp"

BY_COMPONENT(AnimationController)
