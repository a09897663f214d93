/*
 * Applies the engine's asset macro to Tuning and its component macro to Holder.
 */
#include "FuzzTypes.hpp"

BY_ASSET(fuzz::Tuning)
BY_COMPONENT(fuzz::Holder)
