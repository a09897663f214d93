#pragma once
// Subscription: the disposable handle of a subscribed timer (slot index + serial). Disposing
// cancels the timer; disposing again, or after the timer has finished, does nothing. A one-shot
// timer's subscription reads as disposed once it has fired. Cheap to copy; main thread only.

#include <cstdint>

namespace engine {

class Object;

class Subscription {
public:
    Subscription() = default;

    // Cancels the timer: its function is not called again, not even later in this frame.
    void Dispose() const;
    bool IsDisposed() const;

    // Ties the timer to `owner` (a GameObject or a component): it is cancelled when `owner` is
    // destroyed. Null cancels the timer at once and logs an error. Returns this subscription.
    Subscription AddTo(Object* owner) const;

    friend bool operator==(const Subscription&, const Subscription&) = default;

private:
    friend class TimerSystem;
    Subscription(uint32_t index, uint32_t serial) : m_index(index), m_serial(serial) {}

    uint32_t m_index = 0;
    uint32_t m_serial = 0; // 0 is never a live timer
};

} // namespace engine
