/*
 * Wraps the engine's Observable timers so that callers pass seconds and a plain action. The basic
 * forms convert the time, adapt the action and return the subscription; the overloads with an
 * object call them and then pass the subscription on through AddTo.
 */
#include "game/Utility/TimerUtils.hpp"

#include "engine/timers/Observable.hpp"

#include <chrono>

namespace Kestrun::Utility {

namespace {
std::chrono::duration<double> Span(float second) {
    return std::chrono::duration<double>(second);
}
// The tick count the timers pass is not needed by the game's actions.
auto IgnoreTick(std::function<void()> action) {
    // The closure owns the action, so it outlives the caller's copy. The check matters because
    // calling an empty std::function throws.
    return [action = std::move(action)](uint64_t) {
        if (action)
            action();
    };
}
} // namespace

engine::Subscription TimerUtils::Delay(float second, std::function<void()> action) {
    return engine::Observable::Timer(Span(second)).Subscribe(IgnoreTick(std::move(action)));
}

engine::Subscription TimerUtils::Interval(float second, std::function<void()> action) {
    return engine::Observable::Interval(Span(second)).Subscribe(IgnoreTick(std::move(action)));
}

engine::Subscription TimerUtils::Delay(float second, std::function<void()> action,
                                       engine::GameObject* obj) {
    return Delay(second, std::move(action)).AddTo(obj);
}

engine::Subscription TimerUtils::Interval(float second, std::function<void()> action,
                                          engine::GameObject* obj) {
    return Interval(second, std::move(action)).AddTo(obj);
}

} // namespace Kestrun::Utility
