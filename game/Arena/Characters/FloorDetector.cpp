/*
 * Answers with a single downward ray whether floor lies below.
 */
#include "game/Arena/Characters/FloorDetector.hpp"

#include "engine/physics/Physics.hpp"

namespace {
// Lifts the start so that floor level with the feet is still ahead of the ray.
constexpr float kLift = 0.25f;
constexpr float kReach = 20.f;
} // namespace

bool FloorDetector::DetectFloor() const {
    const engine::Vector3 origin = transform()->position() + engine::Vector3(0, kLift, 0);
    return engine::Physics::Raycast(origin, engine::Vec3::down, kReach, mask);
}

BY_COMPONENT(FloorDetector)
