#include "engine/timers/TimerSystem.hpp"

#include <cassert>
#include <cmath>

namespace engine {

using detail::TimerData;

namespace {

// Game time is a sum of float frame times; a tick due "now" may be a few ulps ahead of it.
constexpr double kTimeEpsilon = 1e-6;

// Process-wide, so a subscription kept past its engine never matches a timer of the next one.
uint32_t g_nextSerial = 1;

} // namespace

TimerSystem* TimerSystem::s_current = nullptr;

TimerSystem::TimerSystem() {
    assert(!s_current && "one timer system per engine");
    s_current = this;
    m_slots.push_back(nullptr);
}

TimerSystem::~TimerSystem() {
    if (s_current == this)
        s_current = nullptr;
}

Subscription TimerSystem::Add(double seconds, bool repeats, std::function<void(uint64_t)> onTick) {
    uint32_t index;
    if (m_free.empty()) {
        m_slots.push_back(std::make_unique<TimerData>());
        index = static_cast<uint32_t>(m_slots.size() - 1);
    } else {
        index = m_free.back();
        m_free.pop_back();
    }
    if (!std::isfinite(seconds))
        seconds = seconds > 0 ? HUGE_VAL : 0;
    TimerData& d = *m_slots[index];
    d.serial = g_nextSerial++;
    if (g_nextSerial == 0)
        g_nextSerial = 1;
    d.live = true;
    d.repeats = repeats;
    d.period = seconds;
    d.due = Engine::Get().timeExact() + std::max(0.0, seconds);
    d.tick = 0;
    d.onTick = std::move(onTick);
    m_live.push_back(index);
    return Subscription(index, d.serial);
}

TimerData* TimerSystem::Find(uint32_t index, uint32_t serial) const {
    if (index == 0 || index >= m_slots.size())
        return nullptr;
    TimerData* d = m_slots[index].get();
    return d->live && d->serial == serial ? d : nullptr;
}

int TimerSystem::liveCount() const {
    int n = 0;
    for (uint32_t index : m_live)
        n += m_slots[index]->live;
    return n;
}

void TimerSystem::Tweens(float) {
    const double now = Engine::Get().timeExact();
    // Timers subscribed by a tick wait for the next frame.
    const size_t n = m_live.size();
    for (size_t i = 0; i < n; ++i) {
        TimerData& d = *m_slots[m_live[i]];
        if (d.live)
            Run(d, now);
    }
    ReleaseFinished();
}

void TimerSystem::Run(TimerData& d, double now) {
    const uint32_t serial = d.serial;
    auto alive = [&] {
        if (d.serial != serial || !d.live)
            return false;
        if (d.owner.WasSet() && !d.owner)
            d.live = false; // the owner was destroyed
        return d.live;
    };
    while (alive() && d.due <= now + kTimeEpsilon) {
        const uint64_t tick = d.tick++;
        if (!d.repeats)
            d.live = false;
        else if (d.period > 0)
            d.due += d.period;
        else
            d.due = HUGE_VAL; // once a frame: re-armed below, after this frame's tick
        // Moved out while it runs: the function may dispose its own timer.
        auto fn = std::move(d.onTick);
        d.onTick = nullptr;
        fn(tick);
        if (!d.onTick)
            d.onTick = std::move(fn);
    }
    if (d.serial == serial && d.live && d.repeats && d.period <= 0)
        d.due = now;
}

void TimerSystem::ReleaseFinished() {
    size_t w = 0;
    for (size_t r = 0; r < m_live.size(); ++r) {
        const uint32_t index = m_live[r];
        TimerData& d = *m_slots[index];
        if (d.live) {
            m_live[w++] = index;
            continue;
        }
        d = TimerData{};
        m_free.push_back(index);
    }
    m_live.resize(w);
}

} // namespace engine
