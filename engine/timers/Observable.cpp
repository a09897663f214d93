/*
 * Turns a timer description into a running timer by handing its duration, repeat flag and function
 * to the engine's TimerSystem.
 */
#include "engine/timers/Observable.hpp"

#include "engine/core/Log.hpp"
#include "engine/timers/TimerSystem.hpp"

namespace engine {

Subscription TimerObservable::Subscribe(std::function<void(uint64_t)> onTick) const {
    // Rejected here because TimerSystem calls the function unchecked when a tick falls due.
    if (!onTick) {
        Log::Error(m_repeats ? "Observable::Interval: Subscribe with an empty function; no timer "
                               "started"
                             : "Observable::Timer: Subscribe with an empty function; no timer "
                               "started");
        return {};
    }
    return Engine::Get().System<TimerSystem>().Add(m_seconds, m_repeats, std::move(onTick));
}

} // namespace engine
