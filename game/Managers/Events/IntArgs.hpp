/*
 * Carries one int as a bus payload; LevelStart sends the stored level in it.
 */
#pragma once

#include "game/Managers/Events/EventArgs.hpp"

namespace Kestrun::Managers::Events {

class IntArgs : public EventArgs {
public:
    explicit IntArgs(int v) : value(v) {}
    int value;
};

} // namespace Kestrun::Managers::Events
