/*
 * Subscription calls resolve index and serial to a slot in the current TimerSystem, and do nothing
 * to a timer that has ended.
 */
#include "engine/timers/Subscription.hpp"

#include "engine/core/Log.hpp"
#include "engine/timers/TimerSystem.hpp"

namespace engine {

namespace {
detail::TimerData* Lookup(uint32_t index, uint32_t serial) {
    TimerSystem* s = TimerSystem::Current();
    return s ? s->Find(index, serial) : nullptr;
}
} // namespace

// Only clears the flag; the slot is released after a timer pass, so a tick may dispose its own
// timer.
void Subscription::Dispose() const {
    if (auto* d = Lookup(m_index, m_serial))
        d->live = false;
}

bool Subscription::IsDisposed() const {
    return Lookup(m_index, m_serial) == nullptr;
}

Subscription Subscription::AddTo(Object* owner) const {
    auto* d = Lookup(m_index, m_serial);
    if (!d)
        return *this;
    if (!owner) {
        Log::Error("Subscription::AddTo: no object to tie the timer to; the timer is cancelled");
        d->live = false;
        return *this;
    }
    d->owner = Ref<Object>(owner);
    return *this;
}

} // namespace engine
