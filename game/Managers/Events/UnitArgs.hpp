#pragma once

#include "game/Data/ColorType.hpp"
#include "game/Managers/Events/EventArgs.hpp"

namespace Kestrun::Managers::Events {

// The colour an upgrade concerns.
class UnitArgs : public EventArgs {
public:
    explicit UnitArgs(ColorType v) : value(v) {}
    ColorType value;
};

} // namespace Kestrun::Managers::Events
