/*
 * Turns the object every frame, scaling by deltaTime so the speed doesn't depend on frame rate.
 */
#include "game/Utility/SimpleRotator.hpp"

#include "engine/core/Time.hpp"

namespace Kestrun::Utility {

void SimpleRotator::Update() {
    transform()->Rotate(rotationSpeed * engine::Time::deltaTime);
}

} // namespace Kestrun::Utility

using Kestrun::Utility::SimpleRotator;
BY_COMPONENT(SimpleRotator)
