/*
 * Registers MirvEventTrigger as a component; raising the event is inline in the header.
 */
#include "game/Utility/MirvEventTrigger.hpp"

using Kestrun::Utility::MirvEventTrigger;
BY_COMPONENT(MirvEventTrigger)
