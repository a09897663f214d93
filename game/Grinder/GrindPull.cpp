/*
 * Collects the bodies of entering rocks and steers them from FixedUpdate. The list only grows:
 * entries that are gone or inactive are passed over, not removed.
 */
#include "game/Grinder/GrindPull.hpp"

#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

BY_COMPONENT(GrindPull)

namespace {
constexpr size_t kCaughtReserve = 256; // bodies a level's pull holds, room made up front
} // namespace

GrindPull::GrindPull() { m_caught.reserve(kCaughtReserve); }

void GrindPull::OnTriggerEnter(engine::Collider& other) {
    engine::Rigidbody* body = other.attachedRigidbody();
    if (!body || !other.CompareTag("Rock")) return;
    for (const auto& caught : m_caught)
        if (caught.get() == body) return;
    m_caught.emplace_back(body);
}

void GrindPull::FixedUpdate() {
    const engine::Vector3 mouth = transform()->position();
    for (const auto& ref : m_caught) {
        engine::Rigidbody* body = ref.get();
        if (!body || !body->gameObject()->activeInHierarchy()) continue;
        const engine::Vector3 at = body->position() + body->centerOfMass();
        // With a step of 0.02 and a force of 100, a body 3 units away gets speed 6 and so covers
        // about 0.12 units in that step.
        body->SetVelocity(engine::Time::deltaTime * (magnetForce * (mouth - at)));
    }
}
