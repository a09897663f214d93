/*
 * Keeps one callback chain per event kind and a separate one for the stationary notice, and
 * replaces a chain whole when a callback is added or removed. Initialize must come before other
 * registrations, because it overwrites every table entry and puts AutoUnregister at the front of
 * LevelFinish and LevelRestart. Registrations flagged autoUnregister are also recorded, and
 * AutoUnregister uses those records to take them out of the chains.
 */
#include "game/Managers/Events/EventManager.hpp"

#include "engine/core/Log.hpp"
#include "game/Managers/Events/EventHolder.hpp"

#include <algorithm>

namespace Kestrun::Managers::Events {

namespace {
size_t IndexOf(EventTypes t) {
    return static_cast<size_t>(t);
}
bool Known(EventTypes t) {
    // The unsigned cast turns a negative kind into a huge number, so this one comparison refuses
    // both -1 and 22.
    return IndexOf(t) < kEventTypesCount;
}
} // namespace

void EventManager::Initialize() {
    for (int i = 0; i < kEventTypesCount; ++i)
        events[i] = EventHolder<EventArgs>().OnEvent;
    // The two chains are separate from here on: Register with OnStationary changes the table
    // entry, which RunOnStationary does not read.
    onStationary = events[IndexOf(EventTypes::OnStationary)];
    m_initialized = true;
    // Passing false keeps these two hooks out of the records; otherwise AutoUnregister would
    // remove itself at the first level end.
    Register(EventTypes::LevelFinish, Callback(this, &EventManager::AutoUnregister), false);
    Register(EventTypes::LevelRestart, Callback(this, &EventManager::AutoUnregister), false);
}

void EventManager::Register(EventTypes eventType, const Callback& callback, bool autoUnregister) {
    if (!Known(eventType)) {
        engine::Debug::LogError("EventManager: Register with an unknown event kind " +
                                std::to_string(static_cast<int>(eventType)));
        return;
    }
    events[IndexOf(eventType)] = events[IndexOf(eventType)].Add(callback);
    if (autoUnregister)
        autoUnregisterEvents.emplace_back(eventType, callback);
}

void EventManager::Unregister(EventTypes eventType, const Callback& callback) {
    if (!Known(eventType))
        return;
    events[IndexOf(eventType)] = events[IndexOf(eventType)].Remove(callback);
}

void EventManager::InvokeEvent(EventTypes eventType, EventArgs* eventArgs) {
    if (!Known(eventType))
        return;
    // Copy the chain first: callbacks may replace the table entry while it runs.
    const CallbackChain chain = events[IndexOf(eventType)];
    if (!chain.empty())
        chain.Invoke(eventArgs);
}

void EventManager::AutoUnregister(EventArgs*) {
    // Take the records first: an Unregister never touches them, but a callback removed here
    // must not see a half-emptied list if it were to inspect it.
    const std::vector<EventCallback> records = std::move(autoUnregisterEvents);
    autoUnregisterEvents.clear();
    // InvokeEvent is running a copy of the chain, so a LevelFinish callback removed here is still
    // reached in the current invocation and is gone from the next.
    for (const EventCallback& record : records)
        Unregister(record.eventType, record.callback);
    for (const EventCallback& record : fastEvents)
        onStationary = onStationary.Remove(record.callback);
}

void EventManager::RegisterOnStationary(const Callback& callback, bool autoUnregister) {
    onStationary = onStationary.Add(callback);
    if (autoUnregister)
        fastEvents.emplace_back(EventTypes::OnStationary, callback);
}

void EventManager::UnregisterOnStationary(const Callback& callback) {
    onStationary = onStationary.Remove(callback);
    // Every record carries OnStationary, so this drops the oldest one, whoever it belongs to.
    auto it = std::find_if(fastEvents.begin(), fastEvents.end(), [](const EventCallback& r) {
        return r.eventType == EventTypes::OnStationary;
    });
    if (it != fastEvents.end())
        fastEvents.erase(it);
}

void EventManager::RunOnStationary(Vector3Args* args) {
    const CallbackChain chain = onStationary;
    if (!chain.empty())
        chain.Invoke(args);
}

const CallbackChain& EventManager::Chain(EventTypes eventType) const {
    // The result is a reference, so an unknown kind needs an empty chain that outlives the call.
    static const CallbackChain kEmpty;
    return Known(eventType) ? events[IndexOf(eventType)] : kEmpty;
}

} // namespace Kestrun::Managers::Events
