/*
 * Carries one bool as a bus payload, for VibrationChange and LoadSceneStart.
 */
#pragma once

#include "game/Managers/Events/EventArgs.hpp"

namespace Kestrun::Managers::Events {

class BoolArgs : public EventArgs {
public:
    explicit BoolArgs(bool v) : value(v) {}
    bool value;
};

} // namespace Kestrun::Managers::Events
