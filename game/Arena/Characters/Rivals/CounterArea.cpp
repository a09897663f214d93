#include "game/Arena/Characters/Rivals/CounterArea.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "game/Arena/Characters/Rivals/AiMovement.hpp"
#include "game/Arena/Blocks/PullArea.hpp"

#include <algorithm>

namespace {
constexpr float kPullForce = 20.f;
constexpr int kThreshold = 9;             // sends home at 10 blocks
constexpr int kThresholdAfterLeaving = 15; // at 16, while leavedCD runs
constexpr float kLeaveCooldown = 7.f;
// A block whose centre is this much beyond the area's radius has left it, exit or not (a block
// inside reaches out of the sphere by up to half its size).
constexpr float kReachMargin = 1.f;
// The pull point is kept within this share of the area's radius from its centre, so that a
// block pulled there stays inside the area.
constexpr float kPullInside = 0.8f;
constexpr size_t kTypicalInside = 24; // room kept for the set, so filling it does not allocate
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
}

float CounterArea::Radius() const {
    const auto* sphere = GetComponent<engine::SphereCollider>();
    if (!sphere) return 0.f;
    const engine::Vector3 scale = glm::abs(transform()->lossyScale());
    return sphere->radius() * std::max({scale.x, scale.y, scale.z});
}

engine::Vector3 CounterArea::PullPoint() const {
    const engine::Vector3 centre = transform()->position();
    const engine::Transform* point = pullpos.get();
    if (!point) return centre;
    const engine::Vector3 d = point->position() - centre;
    const float most = kPullInside * Radius();
    const float length = glm::length(d);
    return length > most && length > 0.f ? centre + d * (most / length) : point->position();
}

void CounterArea::Prune() const {
    const float reach = kReachMargin + Radius();
    const engine::Vector3 centre = transform()->position();
    std::erase_if(m_inside, [&](const engine::Ref<engine::GameObject>& entry) {
        const engine::GameObject* g = entry.get();
        return !g || !g->activeInHierarchy() || glm::length(g->transform()->position() - centre) > reach;
    });
}

int CounterArea::count() const {
    Prune();
    return static_cast<int>(m_inside.size());
}

bool CounterArea::Holds(const engine::GameObject& block) const {
    Prune();
    return std::any_of(m_inside.begin(), m_inside.end(), [&](const auto& entry) { return entry.get() == &block; });
}

void CounterArea::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Rock")) return;
    engine::GameObject* block = other.gameObject();
    if (std::any_of(m_inside.begin(), m_inside.end(), [&](const auto& entry) { return entry.get() == block; })) return;
    if (m_inside.capacity() == 0) m_inside.reserve(kTypicalInside);
    m_inside.emplace_back(block);
}

void CounterArea::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Rock")) return;
    const engine::GameObject* block = other.gameObject();
    std::erase_if(m_inside, [&](const auto& entry) { return !entry.get() || entry.get() == block; });
}

void CounterArea::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Rock")) return;
    // Every block on every step: trace level, so it is kept where traces are kept and stays
    // off the console.
    engine::Log::Trace("PULLING");
    if (pullpos) PullArea::Pull(other, PullPoint(), kPullForce);
}

void CounterArea::LateUpdate() {
    const int threshold = leavedCD > 0.f ? kThresholdAfterLeaving : kThreshold;
    if (count() > threshold && !sended) {
        if (AiMovement* movement = _movement.get()) movement->GOTOBASE();
        sended = true;
    }
    leavedCD -= engine::Time::deltaTime;
}

BY_COMPONENT(CounterArea)
