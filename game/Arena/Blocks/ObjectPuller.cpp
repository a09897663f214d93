/*
 * Filters the colliders staying in the trigger by tag and distance, then leaves the force to
 * PullArea::Pull.
 */
#include "game/Arena/Blocks/ObjectPuller.hpp"

#include "engine/physics/Collider.hpp"
#include "game/Arena/Blocks/PullArea.hpp"

namespace {
constexpr float kDeadZone = 0.7f;
} // namespace

void ObjectPuller::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Rock")) return;
    // A block at exactly 0.7 still counts as near.
    if (engine::Distance(other.transform()->position(), transform()->position()) <= kDeadZone) return;
    if (engine::Transform* point = target.get()) PullArea::Pull(other, point->position(), force);
}

BY_COMPONENT(ObjectPuller)
