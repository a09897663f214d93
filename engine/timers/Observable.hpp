#pragma once
// Timers on game time (scaled, Time::time), run on the main thread in the loop's tween phase,
// just before the tweens.
//
//   Observable::Timer(2.0).Subscribe([this](uint64_t) { Hide(); }).AddTo(gameObject());
//   m_tick = Observable::Interval(1.0).Subscribe([this](uint64_t n) { Tick(n); });
//   ...
//   m_tick.Dispose();
//
// A timer is cold: nothing runs until Subscribe, and each subscription is a timer of its own
// that counts from the game time of the Subscribe call. Its function receives the tick count:
// 0 for the first tick, then 1, 2, ...
//
// One-shot: a single tick (0) in the first frame whose game time is at or past start + seconds
// (a duration of zero or less ticks in this frame's timer phase, or in the next frame's when
// subscribed during that phase). Interval: ticks at start + period, start + 2 * period, ...;
// a frame longer than a period makes up every tick it passed, in order. A period of zero or less
// ticks once every frame.

#include "engine/timers/Subscription.hpp"

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class TimerObservable {
public:
    // Starts the timer. An empty function logs an error and gives a disposed subscription.
    Subscription Subscribe(std::function<void(uint64_t tick)> onTick) const;

    double seconds() const { return m_seconds; }
    bool repeats() const { return m_repeats; }

private:
    friend class Observable;
    TimerObservable(double seconds, bool repeats) : m_seconds(seconds), m_repeats(repeats) {}
    double m_seconds;
    bool m_repeats;
};

class Observable {
public:
    static TimerObservable Timer(double seconds) { return {seconds, false}; }
    static TimerObservable Timer(std::chrono::duration<double> span) { return Timer(span.count()); }
    static TimerObservable Interval(double period) { return {period, true}; }
    static TimerObservable Interval(std::chrono::duration<double> period) {
        return Interval(period.count());
    }
};

} // namespace engine
