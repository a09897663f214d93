#pragma once
// AiController: a rival's avatar. Sets the body animation flags ("Run", "Idle") for the
// movement, and grows the rival by 0.15 over 0.5 s whenever its colour's scale upgrade is raised
// (its hole levelled up), then has the holes re-ranked once.
//
// The size is the normalised time at which the state "NewPicker" of ScaleAC is posed, with that
// animator's speed at 0, as for the player. Unlike the player, a rival does not grow in when it
// is enabled and fires no haptics.

#include "engine/anim/Animator.hpp"
#include "engine/core/Registry.hpp"
#include "game/Data/ColorType.hpp"
#include "game/Managers/Events/EventArgs.hpp"
#include "game/Managers/Game/MirvMonoBehaviour.hpp"
#include "game/Utility/RunnerTypes.hpp"

class AiController : public Kestrun::Managers::Game::MirvMonoBehaviour {
public:
    engine::Ref<engine::Animator> aiAC;    // body: bools "Run" and "Idle"
    engine::Ref<engine::Animator> ScaleAC; // size: state "NewPicker"
    float count = 0.f;                     // the size, as the normalised time of "NewPicker"
    ColorType _colorType = ColorType::Purple;

    void OnSceneLoadComplete() override;

    // Bus callback (registered for removal at the level's end).
    void SetScale(Kestrun::Managers::Events::EventArgs* args);
    // Clears both flags, then sets "Idle" for Idle or "Run" for Run; Sleep leaves both clear.
    void SetAnim(RunnerBase::Utilities::AnimationTypes anim);

    static void Reflect(engine::ClassBuilder<AiController>& c);

private:
    void Scaleit();
    void CallLeader();
};
