#pragma once

#include "game/Managers/Events/CallbackChain.hpp"

namespace Kestrun::Managers::Events {

// Holds one callback chain over payloads of type T; starts empty.
template <class T> class EventHolder {
public:
    CallbackChain OnEvent;
};

} // namespace Kestrun::Managers::Events
