#include "game/Arena/Holes/BallDetector.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/Arena/Match/AuthoringError.hpp"
#include "game/Arena/Blocks/CollectableController.hpp"
#include "game/Managers/Events/EventRunner.hpp"
#include "game/Utility/Delayer.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

BY_COMPONENT(BallDetector)

using Kestrun::Managers::Events::EventRunner;
using Kestrun::Utility::Delayer;

namespace {
constexpr float kGrowTime = 2.3f;       // one "Size" tween, out-bounce
constexpr float kSetUpGrowth = 13.f;    // "Size" added at set-up
constexpr float kLevelUpGrowth = 20.f;  // "Size" added at each level-up
constexpr float kRetireDelay = 2.f;     // a counted block switches off this much later
constexpr size_t kLabelBytes = 96;     // the longest label text formatted, with its end
constexpr int kWidestLabelNumber = 99999; // wider than any count or level a label shows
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

void BallDetector::SetText(const engine::Ref<engine::Text>& label, const char* format, ...) {
    if (!label)
        return;
    // Formatted in place: a label's change in play allocates nothing.
    char text[kLabelBytes];
    std::va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    label->SetText(std::string_view(text, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof text) - 1))));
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
    // The level-up label's longest form laid out once now: its text and lines keep that room,
    // so that the level-ups in play allocate nothing.
    if (scaleText && DropTXT) {
        SetText(scaleText, "%d\nBlocks left to level%d", kWidestLabelNumber, kWidestLabelNumber);
        scaleText->lines();
        SetText(scaleText, "%s", "");
        scaleText->lines();
    }
    if (!destroy && Required() > 0) {
        SetText(scaleText, "%d left", Required() - cubecounter);
        SetText(DropTXT2, "%dlvl", levelCounter + 1);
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
            SetText(scaleText, "%d left", required - cubecounter);
            SetText(DropTXT2, "lv.%d", levelCounter + 1);
        }
        return;
    }

    Grow(kLevelUpGrowth);
    ++levelCounter;
    cubecounter = 0;
    if (DropTXT && !destroy) {
        // After the last level there is no next requirement to show: the level label alone.
        const int next = Required();
        if (next > 0)
            SetText(scaleText, "%d\nBlocks left to level%d", next, levelCounter + 1);
        else
            SetText(scaleText, "%s", "");
        SetText(DropTXT2, "lv.%d", levelCounter + 1);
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
    engine::Ref<CollectableController> retiring(block); // alive, so is its object
    const int life = block->lifeCount();
    Delayer::Delay(kRetireDelay, [collider, retiring, life] {
        if (retiring && retiring->lifeCount() == life)
            retiring->gameObject()->SetActive(false);
        if (collider)
            collider->SetEnabled(true);
    });
}
