/*
 * Holds only the component's registration; the class adds no behaviour.
 */
#include "game/Grinder/RockBreaker.hpp"

BY_COMPONENT(RockBreaker)
