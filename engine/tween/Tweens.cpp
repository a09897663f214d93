/*
 * Checks the arguments of a new tween and fills a slot that TweenSystem then runs. The starting
 * calls differ in the kind they set, in the functions or transform they store and in whether the
 * start value is given. Calls that end or count tweens use TweenSystem::Current() instead, and
 * report 0 or false when there is no system.
 */
#include "engine/tween/Tweens.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/TweenSystem.hpp"

#include <string>

namespace engine {

using detail::TweenData;
using detail::TweenKind;

namespace {

TweenSystem& System() {
    return Engine::Get().System<TweenSystem>();
}

// Hands ok back so that callers can log and bail out in one test. A bad call reads "Tweens::To:
// empty getter or setter; no tween started".
bool Check(bool ok, const char* call, const char* what) {
    if (!ok)
        Log::Error(std::string("Tweens::") + call + ": " + what + "; no tween started");
    return ok;
}

Tween StartTransform(const char* call, Transform* transform, TweenKind kind, const Vector3& end,
                     float duration) {
    if (!Check(transform != nullptr, call, "no transform"))
        return {};
    // Start runs the lambda before it returns, so the arguments captured by reference are still
    // there. No start value is set: Begin reads it from the transform property that kind selects.
    return System().Start([&](TweenData& d) {
        d.kind = kind;
        d.transform = Ref<Transform>(transform);
        d.end = Vector4(end, 0.f);
        // Activate turns a negative or non-finite duration into 0; unless it loops forever, such a
        // tween finishes on its first step.
        d.duration = duration;
    });
}

} // namespace

Tween Tweens::To(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float end,
                 float duration) {
    // Guarded skips an empty function without a word: a missing getter would start the tween from
    // 0, and a missing setter would drop every value.
    if (!Check(getter && setter, "To", "empty getter or setter"))
        return {};
    return System().Start([&](TweenData& d) {
        // Read and Apply pick the function pair by kind, so it must match the functions stored
        // here.
        d.kind = TweenKind::Float;
        d.getFloat = std::move(getter);
        d.setFloat = std::move(setter);
        d.end.x = end;
        d.duration = duration;
    });
}

Tween Tweens::To(InlineFunction<Vector3()> getter, InlineFunction<void(const Vector3&)> setter,
                 const Vector3& end, float duration) {
    if (!Check(getter && setter, "To", "empty getter or setter"))
        return {};
    return System().Start([&](TweenData& d) {
        d.kind = TweenKind::Vector3;
        d.getVector = std::move(getter);
        d.setVector = std::move(setter);
        // The fourth component is padding, dropped when Apply converts back to Vector3.
        d.end = Vector4(end, 0.f);
        d.duration = duration;
    });
}

Tween Tweens::To(InlineFunction<Color()> getter, InlineFunction<void(const Color&)> setter,
                 const Color& end, float duration) {
    if (!Check(getter && setter, "To", "empty getter or setter"))
        return {};
    return System().Start([&](TweenData& d) {
        d.kind = TweenKind::Color;
        d.getColor = std::move(getter);
        d.setColor = std::move(setter);
        d.end = {end.r, end.g, end.b, end.a};
        d.duration = duration;
    });
}

Tween Tweens::Float(float from, float to, float duration, InlineFunction<void(float)> onValue) {
    if (!Check(bool(onValue), "Float", "empty value callback"))
        return {};
    return System().Start([&](TweenData& d) {
        d.kind = TweenKind::Float;
        d.setFloat = std::move(onValue);
        // There is no getter to read, so without this flag Begin would overwrite start with 0.
        // From 2 to 6, an eased progress of 0.5 gives 4.
        d.fixedStart = true;
        d.start.x = from;
        d.end.x = to;
        d.duration = duration;
    });
}

Tween Tweens::DOMove(Transform* transform, const Vector3& end, float duration) {
    return StartTransform("DOMove", transform, TweenKind::Position, end, duration);
}

Tween Tweens::DOLocalMove(Transform* transform, const Vector3& end, float duration) {
    return StartTransform("DOLocalMove", transform, TweenKind::LocalPosition, end, duration);
}

Tween Tweens::DOScale(Transform* transform, const Vector3& end, float duration) {
    return StartTransform("DOScale", transform, TweenKind::Scale, end, duration);
}

int Tweens::Kill(const Object* target, bool complete) {
    TweenSystem* s = TweenSystem::Current();
    return s && target ? s->KillWhere(target, false, complete) : 0;
}

// Tweens started by callbacks during the call survive it, so ActiveCount() can be above 0 right
// afterwards.
int Tweens::KillAll(bool complete) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->KillWhere(nullptr, true, complete) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    TweenSystem* s = TweenSystem::Current();
    return s && s->AnyOn(target);
}

int Tweens::ActiveCount() {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->activeCount() : 0;
}

} // namespace engine
