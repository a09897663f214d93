#pragma once
// Starting tweens, and ending them by target. Every function returns a Tween handle to
// configure further (see Tween.hpp); unless told otherwise a tween plays once, with OutQuad
// easing, by the scaled frame time.
//
// Timing: a tween advances in the loop's tween phase of every frame after the one it was
// started in, by that frame's time. A 0.5 s tween started at game time t reaches its end value
// in the first frame whose game time is t + 0.5 (give or take float rounding), whether it was
// started in Update, in LateUpdate or in another tween's callback. Its start value is read in
// its first step (after its delay), not when it is started: a value set later in the same frame
// is where it starts from.
//
//   Tweens::DOScale(transform(), Vector3(1), 0.5f).SetEase(Ease::OutBounce).OnComplete([this] {
//       SceneHolder::Instance()->CheckSizes();
//   });
//
// Bad arguments (no transform, an empty getter or setter) log an error naming the call and
// return an inert handle. Main thread only.

#include "engine/core/Math.hpp"
#include "engine/tween/Tween.hpp"

#include "engine/core/InlineFunction.hpp"

namespace engine {

class Object;
class Transform;

class Tweens {
public:
    // From getter() (read at the start) to `end` over `duration` seconds, through `setter`.
    static Tween To(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float end,
                    float duration);
    static Tween To(InlineFunction<Vector3()> getter, InlineFunction<void(const Vector3&)> setter,
                    const Vector3& end, float duration);
    static Tween To(InlineFunction<Color()> getter, InlineFunction<void(const Color&)> setter,
                    const Color& end, float duration);
    // From a given value rather than a read one: `onValue` receives every step's value.
    static Tween Float(float from, float to, float duration, InlineFunction<void(float)> onValue);

    // Transform tweens: world position, local position, local scale. Tied to the transform, so
    // they end silently with its object.
    static Tween DOMove(Transform* transform, const Vector3& end, float duration);
    static Tween DOLocalMove(Transform* transform, const Vector3& end, float duration);
    static Tween DOScale(Transform* transform, const Vector3& end, float duration);
    static Tween DOScale(Transform* transform, float end, float duration) {
        return DOScale(transform, Vector3(end), duration);
    }

    // Ends the tweens tied to `target`; for a GameObject also those tied to its components
    // (its transform tweens among them).
    // With complete = true each one jumps to its end and runs its completion. Returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    // Tweens that have not ended.
    static int ActiveCount();
};

} // namespace engine
