#pragma once
// The pull shared by the block pull areas (CounterArea, MagnetController, ObjectPuller): a
// continuous force of `force` on a block's body, towards `point`, for the coming physics step.

#include "engine/core/Math.hpp"

namespace engine {
class Collider;
}

namespace PullArea {

// Call from OnTriggerStay with a collider already known to be a block. A block exactly at the
// point (closer than 0.00001) gets no force; a block without a body is left alone.
void Pull(engine::Collider& block, const engine::Vector3& point, float force);

} // namespace PullArea
