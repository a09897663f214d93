#pragma once
// The engine system behind Observable timers: a table of subscribed timers, tested once per
// frame in the tween phase against the game time. Game code uses Observable and Subscription.
//
// Timers live in reused slots behind stable pointers, so a tick function may subscribe or
// dispose timers (its own included). A finished timer's slot, and its function, are released
// at the end of the next timer pass; its handle reads as disposed at once.

#include "engine/core/Engine.hpp"
#include "engine/timers/Subscription.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {

struct TimerData {
    uint32_t serial = 0;
    bool live = false;
    bool repeats = false;
    double due = 0;    // game time of the next tick
    double period = 0; // repeating timers
    uint64_t tick = 0; // count passed to the next tick
    Ref<Object> owner; // AddTo
    std::function<void(uint64_t)> onTick;
};

} // namespace detail

class TimerSystem final : public EngineSystem {
public:
    TimerSystem();
    ~TimerSystem() override;
    TimerSystem(const TimerSystem&) = delete;
    TimerSystem& operator=(const TimerSystem&) = delete;

    static TimerSystem* Current() { return s_current; }

    Subscription Add(double seconds, bool repeats, std::function<void(uint64_t)> onTick);
    detail::TimerData* Find(uint32_t index, uint32_t serial) const;
    int liveCount() const;

    void Tweens(float dt) override;
    // Timers tick before tweens advance, in the same phase.
    int Order() const override { return -1; }

private:
    void Run(detail::TimerData& d, double now);
    void ReleaseFinished();

    static TimerSystem* s_current;
    std::vector<std::unique_ptr<detail::TimerData>> m_slots; // index 0 unused
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_live; // subscription order; finished ones until released
};

} // namespace engine
