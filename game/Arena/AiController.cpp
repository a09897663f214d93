/*
 * Grows a stored scale value on UpgradeScale events and shows it through an animator.
 * OnSceneLoadComplete subscribes SetScale, which starts a tween on count when the event's colour
 * matches; each tween update replays the scale state, and the end of the tween asks SceneHolder to
 * check sizes. SetAnim is separate from this and only switches the Run and Idle flags of the other
 * animator.
 */
#include "game/Arena/AiController.hpp"

#include "engine/tween/Tweens.hpp"
#include "game/Arena/SceneHolder.hpp"
#include "game/Managers/Events/UnitArgs.hpp"
#include "game/Managers/MainManager.hpp"

using Kestrun::Managers::MainManager;
using Kestrun::Managers::Events::Callback;
using Kestrun::Managers::Events::EventArgs;
using Kestrun::Managers::Events::UnitArgs;
using RunnerBase::Utilities::AnimationTypes;

namespace {
constexpr float kGrowth = 0.15f;
constexpr float kGrowTime = 0.5f;
} // namespace

void AiController::Reflect(engine::ClassBuilder<AiController>& c) {
    c.Base<MirvMonoBehaviour>();
    c.Field("aiAC", &AiController::aiAC)
        .Field("ScaleAC", &AiController::ScaleAC)
        .Field("count", &AiController::count)
        .Field("_colorType", &AiController::_colorType);
}

void AiController::OnSceneLoadComplete() {
    if (auto* bus = MainManager::Instance()->EventManager())
        bus->Register(EventTypes::UpgradeScale, Callback(this, &AiController::SetScale), true);
}

void AiController::SetScale(EventArgs* args) {
    auto* unit = dynamic_cast<UnitArgs*>(args);
    // The cast also gives null for null or differently typed arguments, so those are ignored like
    // another unit's colour.
    if (!unit || unit->value != _colorType) return;
    // The end value is fixed when the event arrives: a count of 0.30 heads for 0.45.
    engine::Tweens::To([this] { return count; }, [this](float value) { count = value; },
                       count + kGrowth, kGrowTime)
        .SetEase(engine::Ease::OutBounce)
        .SetTarget(this)
        .OnUpdate([this] { Scaleit(); })
        .OnComplete([this] { CallLeader(); });
    // With its speed at zero the animator doesn't advance by itself, so the pose follows count
    // alone.
    if (ScaleAC) ScaleAC->speed = 0.f;
}

void AiController::SetAnim(AnimationTypes anim) {
    engine::Animator* ac = aiAC.get();
    if (!ac) return;
    // Both flags drop first, so at most one ends up true; any other anim value leaves both false.
    ac->SetBool("Run", false);
    ac->SetBool("Idle", false);
    if (anim == AnimationTypes::Idle) ac->SetBool("Idle", true);
    else if (anim == AnimationTypes::Run) ac->SetBool("Run", true);
}

void AiController::Scaleit() {
    if (ScaleAC) ScaleAC->Play("NewPicker", 0, count);
}

void AiController::CallLeader() {
    if (SceneHolder* holder = SceneHolder::Instance()) holder->CheckSizes();
}

BY_COMPONENT(AiController)
