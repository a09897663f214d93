#pragma once
// Tween: a cheap handle (slot index + serial) to a running tween. Copy it, keep it, call it at
// any time: once the tween has ended (completed, killed, or stopped because its target was
// destroyed) the handle is inert, every setter does nothing and IsActive() is false. A
// default-constructed handle is inert from the start.
//
// The setters return the handle, so a tween is configured where it is started:
//   m_fade = Tweens::To(getter, setter, 1.f, 0.7f).SetEase(Ease::OutBounce).OnComplete(done);
// Configure a tween in the call that starts it: it first advances in the next tween phase, and
// settings made after that apply from then on.
//
// Main thread only.

#include "engine/tween/Ease.hpp"

#include <cstdint>
#include "engine/core/InlineFunction.hpp"

namespace engine {

class Object;
class TweenSystem;
namespace detail {
struct TweenData;
}

enum class LoopType {
    Restart, // every cycle runs from the start value to the end value
    Yoyo,    // odd cycles run back from the end value to the start value
};

class Tween {
public:
    Tween() = default;

    Tween SetEase(Ease ease) const;
    // Plays the tween `loops` times in all (1 = once, -1 = forever; 0 counts as 1).
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Waits this long (once, not per loop) before reading the start value and moving.
    Tween SetDelay(float seconds) const;
    // Ties the tween to an object: when it is destroyed the tween stops without any callback.
    // Transform tweens are tied to their transform already; null unties.
    Tween SetTarget(Object* target) const;
    // Advance by the unscaled frame time (ignores Time::timeScale, runs while paused at 0).
    Tween SetIgnoreTimeScale(bool ignore = true) const;

    // After every step that changed the value (and after the last one).
    Tween OnUpdate(InlineFunction<void()> fn) const;
    // Once, when the tween reaches its end, or by Complete() / Kill(true).
    Tween OnComplete(InlineFunction<void()> fn) const;
    // Once, when the tween ends for any reason but its target's destruction; after OnComplete.
    Tween OnKill(InlineFunction<void()> fn) const;

    // Ends the tween where it is; OnComplete does not run, OnKill does. With complete = true
    // this is Complete(). Harmless on an inert handle.
    void Kill(bool complete = false) const;
    // Jumps to the end value (for an endless loop: the end of the current cycle), runs
    // OnUpdate, OnComplete and OnKill, and ends the tween.
    void Complete() const;
    void Pause() const;
    void Play() const;

    // The tween exists: not yet ended (it may be waiting for its delay, or paused).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenSystem;
    Tween(uint32_t index, uint32_t serial) : m_index(index), m_serial(serial) {}
    detail::TweenData* Data() const;

    uint32_t m_index = 0;
    uint32_t m_serial = 0; // 0 is never a live tween
};

} // namespace engine
