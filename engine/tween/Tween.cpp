/*
 * Carries out calls made on a tween handle. Each method asks Data() for the live slot anew, so
 * once the tween has ended the call changes nothing. Setters write straight into that slot, while
 * Kill and Complete go through TweenSystem, which changes the state and runs the callbacks.
 */
#include "engine/tween/Tween.hpp"

#include "engine/tween/TweenSystem.hpp"

#include <cmath>

namespace engine {

detail::TweenData* Tween::Data() const {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->Find(m_index, m_serial) : nullptr;
}

Tween Tween::SetEase(Ease ease) const {
    if (auto* d = Data())
        d->ease = ease;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (auto* d = Data()) {
        // The system takes any negative count as endless; storing -1 keeps one form. So -5 becomes
        // -1, 0 becomes 1 and 3 stays 3.
        d->loops = loops < 0 ? -1 : std::max(loops, 1);
        d->loopType = type;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // Advance tests the delay before anything else, so a delay set after the start would freeze
    // the tween midway.
    if (auto* d = Data(); d && !d->started)
        d->delay = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.0;
    return *this;
}

Tween Tween::SetTarget(Object* target) const {
    if (auto* d = Data())
        d->target = Ref<Object>(target);
    return *this;
}

Tween Tween::SetIgnoreTimeScale(bool ignore) const {
    if (auto* d = Data())
        d->unscaled = ignore;
    return *this;
}

Tween Tween::OnUpdate(InlineFunction<void()> fn) const {
    if (auto* d = Data())
        d->onUpdate = std::move(fn);
    return *this;
}

Tween Tween::OnComplete(InlineFunction<void()> fn) const {
    if (auto* d = Data())
        d->onComplete = std::move(fn);
    return *this;
}

Tween Tween::OnKill(InlineFunction<void()> fn) const {
    if (auto* d = Data())
        d->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) const {
    // Data() finds a tween only through a current system, so Current() is not null here.
    if (auto* d = Data())
        TweenSystem::Current()->Kill(*d, complete);
}

void Tween::Complete() const {
    Kill(true);
}

void Tween::Pause() const {
    if (auto* d = Data())
        d->paused = true;
}

void Tween::Play() const {
    if (auto* d = Data())
        d->paused = false;
}

bool Tween::IsActive() const {
    return Data() != nullptr;
}

bool Tween::IsPlaying() const {
    const auto* d = Data();
    return d && !d->paused;
}

} // namespace engine
