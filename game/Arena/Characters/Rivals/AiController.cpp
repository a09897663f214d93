/*
 * Grows a rival when an upgrade event carries its colour, and passes animation states on to its
 * body animator. It listens to UpgradeScale alone, so its animation changes when other code calls
 * SetAnim, not through the bus.
 */
#include "game/Arena/Characters/Rivals/AiController.hpp"
#include "game/Arena/Characters/CharacterLook.hpp"

#include "game/Managers/Events/UnitArgs.hpp"
#include "game/Managers/Hub/MainManager.hpp"

using Kestrun::Managers::MainManager;
using Kestrun::Managers::Events::Callback;
using Kestrun::Managers::Events::EventArgs;
using Kestrun::Managers::Events::UnitArgs;
using RunnerBase::Utilities::AnimationTypes;

namespace {
// A share of the size clip: from 0, six upgrades reach 0.9.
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
    if (auto* bus = MainManager::FindBus())
        bus->Register(EventTypes::UpgradeScale, Callback(this, &AiController::SetScale), true);
}

void AiController::SetScale(EventArgs* args) {
    auto* unit = dynamic_cast<UnitArgs*>(args);
    // The event reaches listeners of all colours, so each must filter; an argument of another type
    // is dropped as well.
    if (!unit || unit->value != _colorType) return;
    CharacterLook::Grow(this, count, kGrowth, kGrowTime, ScaleAC);
}

void AiController::SetAnim(AnimationTypes anim) { CharacterLook::SetAnimFlags(aiAC.get(), anim); }
void AiController::Scaleit() { CharacterLook::PoseSize(ScaleAC.get(), count); }
void AiController::CallLeader() { CharacterLook::ReRank(); }

BY_COMPONENT(AiController)
