#include "game/Arena/Holes/BallDetector.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/Arena/Match/AuthoringError.hpp"
#include "game/Arena/Blocks/CollectableController.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Utility/Delayer.hpp"

#include <string>

BY_COMPONENT(BallDetector)

using Kestrun::Managers::Events::EventRunner;
using Kestrun::Utility::Delayer;

namespace {
constexpr float kGrowTime = 2.3f;       // one "Size" tween, out-bounce
constexpr float kSetUpGrowth = 13.f;    // "Size" added at set-up
constexpr float kLevelUpGrowth = 20.f;  // "Size" added at each level-up
constexpr float kRetireDelay = 2.f;     // a counted block switches off this much later
} // namespace

void BallDetector::Reflect(engine::ClassBuilder<BallDetector>& c) {
    c.Field("_animator", &BallDetector::_animator)
        .Field("_colorType", &BallDetector::_colorType)
        .Field("destroy", &BallDetector::destroy)
        .Field("glowFX", &BallDetector::glowFX)
        .Field("scaleText", &BallDetector::scaleText)
        .Field("holeData", &BallDetector::holeData).Required()
        .Field("DropTXT", &BallDetector::DropTXT)
        .Field("DropTXT2", &BallDetector::DropTXT2);
}

int BallDetector::Required() const {
    if (!holeData || levelCounter < 0 ||
        levelCounter >= static_cast<int>(holeData->requiredAmount.size()))
        return 0;
    return holeData->requiredAmount[levelCounter];
}

void BallDetector::SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label)
        label->SetText(std::move(text));
}

void BallDetector::UpdateSize(float a) {
    if (_animator)
        _animator->SetFloat("Size", a);
}

void BallDetector::Grow(float by) {
    if (!_animator)
        return;
    const float a = _animator->GetFloat("Size");
    // Each tween runs from the value read here, so tweens of quick successive level-ups run side
    // by side, each toward its own end.
    engine::Tweens::Float(a, a + by, kGrowTime, [this](float v) { UpdateSize(v); })
        .SetEase(engine::Ease::OutBounce)
        .SetTarget(this);
}

void BallDetector::Start() {
    // An unset holeData is reported by the loader; data without levels only shows here.
    if (holeData && holeData->requiredAmount.empty())
        AuthoringError(*this, "BallDetector",
                       "field \"holeData\" has no levels; the hole counts blocks but never "
                       "levels up");
    if (!destroy && Required() > 0) {
        SetText(scaleText, std::to_string(Required() - cubecounter) + " left");
        SetText(DropTXT2, std::to_string(levelCounter + 1) + "lvl");
    }
    Grow(kSetUpGrowth);
}

void BallDetector::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Rock"))
        return;
    auto* block = other.GetComponent<CollectableController>();
    if (!block)
        block = other.GetComponentInParent<CollectableController>();
    if (!block)
        return;
    block->SetDisable();
    ++cubecounter;
    ++totalCounter;

    const int required = Required();
    if (required <= 0)
        return; // the hole's levels are used up: counted, nothing more
    if (cubecounter < required) {
        if (!destroy) {
            SetText(scaleText, std::to_string(required - cubecounter) + " left");
            SetText(DropTXT2, "lv." + std::to_string(levelCounter + 1));
        }
        return;
    }

    Grow(kLevelUpGrowth);
    ++levelCounter;
    cubecounter = 0;
    if (DropTXT && !destroy) {
        // After the last level there is no next requirement to show: the level label alone.
        const int next = Required();
        SetText(scaleText, next > 0 ? std::to_string(next) + "\nBlocks left to level" +
                                          std::to_string(levelCounter + 1)
                                    : std::string());
        SetText(DropTXT2, "lv." + std::to_string(levelCounter + 1));
    }
    if (destroy) {
        ++cubecounter;
        ++totalCounter;
    }
    EventRunner::ScaleUpgrade(_colorType);
    if (glowFX)
        glowFX->Play();

    // The block that levelled the hole up leaves play at once; 2 s later it goes back to its
    // pool ready for use. If the pool has taken it back meanwhile (the level ended), the delay
    // only restores its collider and leaves its next life alone.
    other.SetEnabled(false);
    engine::Ref<engine::Collider> collider(&other);
    engine::Ref<engine::GameObject> go(block->gameObject());
    engine::Ref<CollectableController> retiring(block);
    const int life = block->lifeCount();
    Delayer::Delay(kRetireDelay, [collider, go, retiring, life] {
        if (go && retiring && retiring->lifeCount() == life)
            go->SetActive(false);
        if (collider)
            collider->SetEnabled(true);
    });
}
