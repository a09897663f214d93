#pragma once
// EventManager: the game's event bus. One per run, created and owned by the hub.
//
// Each of the 22 kinds has one immutable callback chain; callbacks run at once, in the order
// they were registered, and an invocation runs the chain as it stood when it began (changes
// made by callbacks take effect from the next invocation). Registrations made with
// autoUnregister are undone by the bus's own callback, which is the first callback of
// LevelFinish and LevelRestart. The stationary notice has a chain of its own, read without a
// table lookup because pointer input raises it every frame. Main thread only; nothing locks.

#include "game/Managers/Events/CallbackChain.hpp"
#include "game/Managers/Events/EventCallback.hpp"
#include "game/Managers/Events/EventTypes.hpp"
#include "game/Managers/Events/Vector3Args.hpp"

#include <array>
#include <vector>

namespace Kestrun::Managers::Events {

class EventManager {
public:
    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // Records of registrations to undo at the next LevelFinish or LevelRestart.
    std::vector<EventCallback> autoUnregisterEvents;
    // Records of stationary-chain registrations made with autoUnregister. They are not cleared
    // at a level's end: each stays until UnregisterOnStationary removes the oldest one.
    std::vector<EventCallback> fastEvents;

    // Gives every kind an empty chain and hooks AutoUnregister as the first callback of
    // LevelFinish and LevelRestart. Call once, right after construction.
    void Initialize();
    bool isInitialized() const { return m_initialized; }

    void Register(EventTypes eventType, const Callback& callback, bool autoUnregister);
    // Removes the most recently added equal callback of that kind; the record lists are kept.
    void Unregister(EventTypes eventType, const Callback& callback);
    // `eventArgs` may be null for kinds without a payload. Allocates nothing.
    void InvokeEvent(EventTypes eventType, EventArgs* eventArgs);
    void AutoUnregister(EventArgs* args);

    void RegisterOnStationary(const Callback& callback, bool autoUnregister);
    void UnregisterOnStationary(const Callback& callback);
    void RunOnStationary(Vector3Args* args);

    // The current chain of a kind (empty before Initialize), and of the stationary notice.
    const CallbackChain& Chain(EventTypes eventType) const;
    const CallbackChain& StationaryChain() const { return onStationary; }

private:
    bool m_initialized = false;
    std::array<CallbackChain, kEventTypesCount> events;
    CallbackChain onStationary;
};

} // namespace Kestrun::Managers::Events
