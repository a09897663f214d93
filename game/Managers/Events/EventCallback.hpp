/*
 * Pairs an event kind with its own copy of a callback, so the bus can find and remove that
 * registration later.
 */
#pragma once

#include "game/Managers/Events/Callback.hpp"
#include "game/Managers/Events/EventTypes.hpp"

namespace Kestrun::Managers::Events {

// One registration to undo later.
class EventCallback {
public:
    EventCallback(EventTypes eventType, Callback callback)
        : eventType(eventType), callback(std::move(callback)) {}
    EventTypes eventType;
    Callback callback;
};

} // namespace Kestrun::Managers::Events
