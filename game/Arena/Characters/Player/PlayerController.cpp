/*
 * Connects the player's avatar to the level's events: input events set its animation, a scale
 * upgrade of its colour grows it, and the level start is passed to the match. The callbacks are
 * registered once the scene has loaded, and the joystick is handed to the movement at the same
 * moment. The size lives in count, which both the appearing tween and later growth write and then
 * pose on ScaleAC.
 */
#include "game/Arena/Characters/Player/PlayerController.hpp"
#include "game/Arena/Characters/CharacterLook.hpp"

#include "engine/input/Input.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/Arena/Characters/CharacterMovement.hpp"
#include "game/Arena/Characters/Player/SPManager.hpp"
#include "game/Arena/Match/SceneHolder.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Managers/Events/UnitArgs.hpp"
#include "game/Managers/Hub/MainManager.hpp"

using Kestrun::Managers::MainManager;
using Kestrun::Managers::Events::Callback;
using Kestrun::Managers::Events::EventArgs;
using Kestrun::Managers::Events::EventRunner;
using Kestrun::Managers::Events::UnitArgs;
using RunnerBase::Utilities::AnimationTypes;

namespace {
// A share of the size clip: from 0, about 24 upgrades reach its end at 1.
constexpr float kGrowth = 0.042f;
constexpr float kGrowTime = 0.5f;
} // namespace

void PlayerController::Reflect(engine::ClassBuilder<PlayerController>& c) {
    c.Base<MirvMonoBehaviour>();
    c.Field("PlayerAC", &PlayerController::PlayerAC)
        .Field("ScaleAC", &PlayerController::ScaleAC)
        .Field("_colorType", &PlayerController::_colorType)
        .Field("count", &PlayerController::count)
        .Field("Upgrade", &PlayerController::Upgrade)
        .Field("Tear", &PlayerController::Tear)
        .Field("developmentKeys", &PlayerController::developmentKeys);
}

void PlayerController::OnSceneLoadComplete() {
    if (auto* bus = MainManager::FindBus()) {
        bus->Register(EventTypes::StartInput, Callback(this, &PlayerController::StartRun), true);
        bus->Register(EventTypes::StopInput, Callback(this, &PlayerController::StopRun), true);
        bus->Register(EventTypes::StartRelax, Callback(this, &PlayerController::StartIdle), true);
        bus->Register(EventTypes::UpgradeScale, Callback(this, &PlayerController::SetScale), true);
    }
    SceneHolder* holder = SceneHolder::Find();
    SPManager* sp = SPManager::Find();
    // The stick is connected already at load, but CharacterMovement ignores its direction until
    // LevelStart sets CanMove.
    if (holder && holder->CharacterMovement && sp)
        holder->CharacterMovement->UseJoystick(sp->dynamicJoystick.get());
    if (auto* bus = MainManager::FindBus())
        bus->Register(EventTypes::LevelStart, Callback(this, &PlayerController::StartMovement), true);
}

// The field is both the goal and the value being tweened: a count of 0.3 drops to 0 and climbs
// back to 0.3 in half a second.
void PlayerController::OnEnable() {
    // Appearing: the character grows from nothing to its size.
    engine::Tweens::Float(0.f, count, kGrowTime, [this](float value) {
        count = value;
        Scaleit();
    })
        .SetEase(engine::Ease::OutBounce)
        .SetTarget(this);
}

void PlayerController::Update() {
    // Either switch is enough: the field for this character, the static one for all.
    if (!developmentKeys && !developmentKeysEverywhere) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::W)) EventRunner::LevelSuccess();
    if (engine::Input::GetKeyDown(engine::KeyCode::L)) EventRunner::LevelFail();
}

// Reports the start to the match; the stick is unlocked separately, by
// CharacterMovement::PlayerStart on the same event.
void PlayerController::StartMovement(EventArgs*) {
    if (SceneHolder* holder = SceneHolder::Find()) holder->GameStarted();
}

void PlayerController::SetScale(EventArgs* args) {
    auto* unit = dynamic_cast<UnitArgs*>(args);
    // Upgrades of other colours stop here, before the haptics, so a rival's growth doesn't shake
    // the device.
    if (!unit || unit->value != _colorType) return;
    engine::Haptics::MediumImpact();
    CharacterLook::Grow(this, count, kGrowth, kGrowTime, ScaleAC);
}

// While a stick is connected, CharacterMovement sets the animation again on its moving and resting
// steps, so a state set here soon gives way. After StopInput has taken the stick away, Sleep
// stays.
void PlayerController::StartRun(EventArgs*) { SetAnim(AnimationTypes::Run); }
void PlayerController::StopRun(EventArgs*) { SetAnim(AnimationTypes::Sleep); }
void PlayerController::StartIdle(EventArgs*) { SetAnim(AnimationTypes::Idle); }

void PlayerController::SetAnim(AnimationTypes anim) { CharacterLook::SetAnimFlags(PlayerAC.get(), anim); }
void PlayerController::Scaleit() { CharacterLook::PoseSize(ScaleAC.get(), count); }
void PlayerController::CallLeader() { CharacterLook::ReRank(); }

BY_COMPONENT(PlayerController)
