#pragma once
// PlayerController: the player's avatar. Drives the body animation flags ("Run", "Idle"),
// grows the character by 0.042 whenever its colour's scale upgrade is raised (and has the
// holes re-ranked when the growth ends), starts the match clock when the level starts, and
// keeps the development keys W (win) and L (lose).
//
// The character's size is the normalised time at which the state "NewPicker" of ScaleAC is
// posed, with that animator's speed at 0; growing is tweening `count` and re-posing it.

#include "engine/anim/Animator.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/Registry.hpp"
#include "game/Data/ColorType.hpp"
#include "game/Managers/Events/EventArgs.hpp"
#include "game/Managers/Game/MirvMonoBehaviour.hpp"
#include "game/Utility/RunnerTypes.hpp"

class PlayerController : public Kestrun::Managers::Game::MirvMonoBehaviour {
public:
    engine::Ref<engine::Animator> PlayerAC; // body: bools "Run" and "Idle"
    engine::Ref<engine::Animator> ScaleAC;  // size: state "NewPicker"
    ColorType _colorType = ColorType::Orange;
    float count = 0.f;                      // the size, as the normalised time of "NewPicker"
    engine::Ref<engine::ParticleSystem> Upgrade;
    engine::Ref<engine::ParticleSystem> Tear;
    // W raises LevelSuccess and L raises LevelFail while this is set. Off in the shipped
    // character: W also steers (WASD), so a player would win by walking up the screen.
    bool developmentKeys = false;
    // Turns the development keys on for every player character (the app's --dev-keys).
    static inline bool developmentKeysEverywhere = false;

    void OnSceneLoadComplete() override;
    void OnEnable() override;
    void Update() override;

    // Bus callbacks (registered for removal at the level's end).
    void StartMovement(Kestrun::Managers::Events::EventArgs* args);
    void SetScale(Kestrun::Managers::Events::EventArgs* args);
    void StartRun(Kestrun::Managers::Events::EventArgs* args);
    void StopRun(Kestrun::Managers::Events::EventArgs* args);
    void StartIdle(Kestrun::Managers::Events::EventArgs* args);

    // Clears both flags, then sets "Idle" for Idle or "Run" for Run; Sleep leaves both clear.
    void SetAnim(RunnerBase::Utilities::AnimationTypes anim);

    static void Reflect(engine::ClassBuilder<PlayerController>& c);

private:
    void Scaleit();
    void CallLeader();
};
