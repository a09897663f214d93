#pragma once
// What the player's avatar and the rivals share about how a character looks: the Run/Idle flags
// of its body animator, and its size, which is the normalised time of the state "NewPicker" of
// its size animator (posed with playback speed 0 and grown by a tween).

#include "engine/anim/Animator.hpp"
#include "engine/core/Component.hpp"
#include "game/Utility/RunnerTypes.hpp"

namespace CharacterLook {

// Run sets only "Run", Idle only "Idle", Sleep neither.
void SetAnimFlags(engine::Animator* bodyAnimator, RunnerBase::Utilities::AnimationTypes anim);
// Shows `count` as the character's size.
void PoseSize(engine::Animator* sizeAnimator, float count);
// Has the match rank the holes again (and redraw the leaderboard), when a match is running.
void ReRank();
// Grows `count` by `amount` over `seconds` with an out-bounce, posing the size animator on every
// step and re-ranking the holes once the growth is done. The tween is tied to `owner`, which
// owns `count`: it stops with it.
void Grow(engine::Component* owner, float& count, float amount, float seconds,
          engine::Ref<engine::Animator> sizeAnimator);

} // namespace CharacterLook
