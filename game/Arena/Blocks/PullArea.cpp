/*
 * Turns a block's offset from a point into a force of fixed strength on its body.
 */
#include "game/Arena/Blocks/PullArea.hpp"

#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace PullArea {

void Pull(engine::Collider& block, const engine::Vector3& point, float force) {
    engine::Rigidbody* body = block.attachedRigidbody();
    if (!body) return;
    const engine::Vector3 d = point - block.transform()->position();
    const float length = glm::length(d);
    // Unit length keeps the strength independent of distance: an offset of (0, 3, 4) becomes (0,
    // 0.6, 0.8).
    const engine::Vector3 direction = length > 0.00001f ? d / length : engine::Vector3(0);
    body->AddForce(direction * force, engine::ForceMode::Force);
}

} // namespace PullArea
