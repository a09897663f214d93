#include "game/Arena/Characters/Rivals/CounterArea.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "game/Arena/Characters/Rivals/AiMovement.hpp"
#include "game/Arena/Blocks/PullArea.hpp"

namespace {
constexpr float kPullForce = 20.f;
constexpr int kThreshold = 9;             // sends home at 10 blocks
constexpr int kThresholdAfterLeaving = 15; // at 16, while leavedCD runs
constexpr float kLeaveCooldown = 7.f;
} // namespace

void CounterArea::Reflect(engine::ClassBuilder<CounterArea>& c) {
    c.Field("leavedCD", &CounterArea::leavedCD).Min(0)
        .Field("_colorType", &CounterArea::_colorType)
        .Field("_movement", &CounterArea::_movement)
        .Field("pullpos", &CounterArea::pullpos);
    c.Handler("AreaLeaved", &CounterArea::AreaLeaved);
}

void CounterArea::AreaLeaved() {
    sended = false;
    leavedCD = kLeaveCooldown;
    counter = 0;
}

void CounterArea::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Rock")) ++counter;
}

void CounterArea::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Rock")) --counter;
}

void CounterArea::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Rock")) return;
    // Every block on every step: trace level, so it is kept where traces are kept and stays
    // off the console.
    engine::Log::Trace("PULLING");
    if (engine::Transform* point = pullpos.get()) PullArea::Pull(other, point->position(), kPullForce);
}

void CounterArea::LateUpdate() {
    const int threshold = leavedCD > 0.f ? kThresholdAfterLeaving : kThreshold;
    if (counter > threshold && !sended) {
        if (AiMovement* movement = _movement.get()) movement->GOTOBASE();
        sended = true;
    }
    leavedCD -= engine::Time::deltaTime;
}

BY_COMPONENT(CounterArea)
