/*
 * Turns a character's animation state and size into animator calls, for avatars that keep their
 * own animators and size value. Growth tweens the caller's float in place, poses the size animator
 * from it on each update and re-ranks the holes at the end.
 */
#include "game/Arena/Characters/CharacterLook.hpp"

#include "engine/tween/Tweens.hpp"
#include "game/Arena/Match/SceneHolder.hpp"

namespace CharacterLook {

using RunnerBase::Utilities::AnimationTypes;

void SetAnimFlags(engine::Animator* ac, AnimationTypes anim) {
    if (!ac) return;
    ac->SetBool("Run", false);
    ac->SetBool("Idle", false);
    if (anim == AnimationTypes::Idle) ac->SetBool("Idle", true);
    else if (anim == AnimationTypes::Run) ac->SetBool("Run", true);
}

void PoseSize(engine::Animator* sizeAnimator, float count) {
    if (sizeAnimator) sizeAnimator->Play("NewPicker", 0, count);
}

void ReRank() {
    if (SceneHolder* holder = SceneHolder::Find()) holder->CheckSizes();
}

void Grow(engine::Component* owner, float& count, float amount, float seconds,
          engine::Ref<engine::Animator> sizeAnimator) {
    float* size = &count;
    // The end value is worked out once, at the call: a count of 0.2 grown by 0.15 heads for 0.35.
    engine::Tweens::To([size] { return *size; }, [size](float value) { *size = value; },
                       count + amount, seconds)
        .SetEase(engine::Ease::OutBounce)
        .SetTarget(owner)
        .OnUpdate([size, sizeAnimator] { PoseSize(sizeAnimator.get(), *size); })
        .OnComplete([] { ReRank(); });
    // At speed 0 the clip stays at the posed time instead of playing on between poses.
    if (sizeAnimator) sizeAnimator->speed = 0.f;
}

} // namespace CharacterLook
