#pragma once
// One-shot and repeating timers on the engine's reactive timers (game time, main thread). The
// handle is disposable: disposing it cancels the timer. The overloads with `obj` tie the timer
// to that object's lifetime.

#include "engine/core/GameObject.hpp"
#include "engine/timers/Subscription.hpp"

#include <functional>

namespace Kestrun::Utility {

class TimerUtils {
public:
    // Calls `action` once, `second` seconds from now.
    static engine::Subscription Delay(float second, std::function<void()> action);
    // Calls `action` every `second` seconds, the first time one period from now.
    static engine::Subscription Interval(float second, std::function<void()> action);
    static engine::Subscription Delay(float second, std::function<void()> action,
                                      engine::GameObject* obj);
    static engine::Subscription Interval(float second, std::function<void()> action,
                                         engine::GameObject* obj);
};

} // namespace Kestrun::Utility
